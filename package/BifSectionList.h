// The dialog's list of loaded descriptions, head first. It owns them: they
// go with the list, or earlier with DeleteAllSections.
#pragma once

#include "package/BifSection.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

class CBifSectionList {
  using Items = std::vector<std::unique_ptr<CBifSection>>;

 public:
  // Walks the descriptions as pointers, head first, as the wizard reads them.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CBifSection*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = CBifSection*;

    explicit const_iterator(Items::const_iterator at) : m_at(at) {}
    CBifSection* operator*() const { return m_at->get(); }
    const_iterator& operator++() {
      ++m_at;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++m_at;
      return before;
    }
    bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
    bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }

   private:
    Items::const_iterator m_at;
  };

  // The block size is how many elements the list makes room for at a time.
  explicit CBifSectionList(int blockSize = 10) {
    if (blockSize > 0) m_items.reserve(static_cast<std::size_t>(blockSize));
  }
  CBifSectionList(const CBifSectionList&) = delete;
  CBifSectionList& operator=(const CBifSectionList&) = delete;

  // Takes the description over; an empty pointer adds nothing.
  void AddTail(std::unique_ptr<CBifSection> section) {
    if (section) m_items.push_back(std::move(section));
  }

  // Precondition: the list is not empty.
  CBifSection* GetHead() const { return m_items.front().get(); }

  bool IsEmpty() const { return m_items.empty(); }
  int GetCount() const { return static_cast<int>(m_items.size()); }

  const_iterator begin() const { return const_iterator(m_items.begin()); }
  const_iterator end() const { return const_iterator(m_items.end()); }

  void Clear() { m_items.clear(); }

 private:
  Items m_items;
};

// Deletes every description and leaves the list empty.
inline void DeleteAllSections(CBifSectionList& sections) { sections.Clear(); }
