// The dialog's list of loaded descriptions, head first. It holds raw
// pointers and does not delete the objects: whoever empties it does
// (DeleteAllSections).
#pragma once

#include "package/BifSection.h"

#include <cstddef>
#include <iterator>

class CBifSectionList {
  struct Node {
    CBifSection* item;
    Node* next;
  };

 public:
  // Position of an element, null after the last one (as the framework's list).
  using POSITION = const Node*;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CBifSection*;
    using difference_type = std::ptrdiff_t;
    using pointer = CBifSection* const*;
    using reference = CBifSection* const&;

    explicit const_iterator(const Node* node = nullptr) : m_node(node) {}
    reference operator*() const { return m_node->item; }
    const_iterator& operator++() {
      m_node = m_node->next;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      m_node = m_node->next;
      return before;
    }
    bool operator==(const const_iterator& other) const { return m_node == other.m_node; }
    bool operator!=(const const_iterator& other) const { return m_node != other.m_node; }

   private:
    const Node* m_node;
  };

  // The block size is how many nodes the framework's list allocates at a
  // time; here it is only a hint and nodes are allocated one by one.
  explicit CBifSectionList(int blockSize = 10) { static_cast<void>(blockSize); }
  ~CBifSectionList() {
    while (m_head != nullptr) RemoveHead();
  }
  CBifSectionList(const CBifSectionList&) = delete;
  CBifSectionList& operator=(const CBifSectionList&) = delete;

  void AddTail(CBifSection* section) {
    Node* node = new Node{section, nullptr};
    if (m_tail != nullptr)
      m_tail->next = node;
    else
      m_head = node;
    m_tail = node;
    ++m_count;
  }

  // Precondition: the list is not empty.
  CBifSection* RemoveHead() {
    Node* node = m_head;
    CBifSection* section = node->item;
    m_head = node->next;
    if (m_head == nullptr) m_tail = nullptr;
    delete node;
    --m_count;
    return section;
  }

  // Precondition: the list is not empty.
  CBifSection* GetHead() const { return m_head->item; }

  bool IsEmpty() const { return m_count == 0; }
  int GetCount() const { return m_count; }

  POSITION GetHeadPosition() const { return m_head; }
  // The element at position, and position moved to the next one.
  CBifSection* GetNext(POSITION& position) const {
    CBifSection* section = position->item;
    position = position->next;
    return section;
  }

  const_iterator begin() const { return const_iterator(m_head); }
  const_iterator end() const { return const_iterator(); }

 private:
  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  int m_count = 0;
};

// Removes every element from the head and deletes it (an empty slot is
// skipped), until the list is empty.
inline void DeleteAllSections(CBifSectionList& sections) {
  while (!sections.IsEmpty()) {
    CBifSection* section = sections.RemoveHead();
    delete section;
  }
}
