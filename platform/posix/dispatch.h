// How the backend runs a handler inside a message: it notes whether the
// handler asked for the default handling (CWnd::Default), and no exception
// leaves a handler (noexcept turns one into std::terminate, as the platform's
// message procedure would end the process).
#pragma once

#include <vector>

namespace dispatch {

// One entry per handler that is running: true once it called Default().
std::vector<bool>& Frames();

// Called by CWnd::Default; outside a handler it does nothing.
void RequestDefault();

// Runs the handler; true when it asked for the default handling.
template <class Handler>
bool Run(Handler&& handler) noexcept {
  Frames().push_back(false);
  handler();
  const bool wantsDefault = Frames().back();
  Frames().pop_back();
  return wantsDefault;
}

}  // namespace dispatch
