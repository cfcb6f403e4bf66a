// How the backend runs a handler inside a message: it notes whether the
// handler asked for the default handling (CWnd::Default), and no exception
// leaves a handler (noexcept turns one into std::terminate, as the platform's
// message procedure would end the process).
#pragma once

#include <cstddef>
#include <vector>

class CWnd;

namespace dispatch {

// One message being handled by one object. Frames nest when a handler sends
// messages of its own.
struct Frame {
  const CWnd* wnd;
  bool wantsDefault;
};
std::vector<Frame>& Frames();

// Called by CWnd::Default: marks the innermost message that wnd is handling,
// which need not be the innermost of all. Outside one it does nothing.
void RequestDefault(const CWnd* wnd);

// Runs wnd's handler; true when it asked for the default handling.
template <class Handler>
bool Run(const CWnd* wnd, Handler&& handler) noexcept {
  Frames().push_back({wnd, false});
  const std::size_t depth = Frames().size();
  handler();
  const bool wantsDefault = Frames()[depth - 1].wantsDefault;
  Frames().pop_back();
  return wantsDefault;
}

}  // namespace dispatch
