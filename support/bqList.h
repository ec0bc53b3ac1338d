// bqList<T>: the framework's doubly linked list, with an end-marker node that
// is always last and never holds an element.  An iterator is a node pointer:
//
//     for (bqList<T>::iterator it = list.head(); it != list.endMarker(); it = it->next)
//         use(it->value);
//
// or, for plain walks over the values, a range-for (begin()/end()).
// The list owns its nodes and the values in them; a list of pointers does not
// own the pointed-to objects.  Lists are copied by value.
//
// This header also declares bqStringList and the word splitter bqParse, and
// pulls in bqObject with its two marker objects.
#pragma once

#include "support/bqString.h"
#include "support/bqObject.h"

template <class T> struct bqListNode {
    bqListNode* next;  // null in the end marker
    bqListNode* prev;  // null in the first node
    T value;
};

template <class T> class bqList {
public:
    typedef bqListNode<T> Node;
    typedef Node* iterator;

    bqList() : m_end(new Node{nullptr, nullptr, T()}) { m_head = m_end; }
    bqList(bqList const& other) : bqList() { appendAll(other); }
    bqList& operator=(bqList const& other)
    {
        if (this != &other) {
            clear();
            appendAll(other);
        }
        return *this;
    }
    virtual ~bqList()
    {
        clear();
        delete m_end;
    }

    iterator head() const { return m_head; }
    iterator endMarker() const { return m_end; }
    bool isEmpty() const { return m_head == m_end; }

    // Links a copy of value in front of pos and returns its node.
    iterator insert(iterator pos, T const& value)
    {
        Node* node = new Node{pos, pos->prev, value};
        if (pos->prev)
            pos->prev->next = node;
        else
            m_head = node;
        pos->prev = node;
        return node;
    }
    iterator append(T const& value) { return insert(m_end, value); }
    iterator prepend(T const& value) { return insert(m_head, value); }

    // Unlinks and deletes an element node; returns the node after it.
    iterator erase(iterator node)
    {
        if (node == m_end)
            return m_end;
        Node* next = node->next;
        if (node->prev)
            node->prev->next = next;
        else
            m_head = next;
        next->prev = node->prev;
        delete node;
        return next;
    }
    void clear()
    {
        while (m_head != m_end)
            erase(m_head);
    }
    int count() const
    {
        int n = 0;
        for (Node* it = m_head; it != m_end; it = it->next)
            ++n;
        return n;
    }

    // First element's value; the list must not be empty.
    T& front() { return m_head->value; }
    T const& front() const { return m_head->value; }
    void popFront() { erase(m_head); }

    // Range-for support over the values.
    template <class V, class N> class ValueIterator {
    public:
        explicit ValueIterator(N* node) : m_node(node) { }
        V& operator*() const { return m_node->value; }
        V* operator->() const { return &m_node->value; }
        ValueIterator& operator++()
        {
            m_node = m_node->next;
            return *this;
        }
        bool operator==(ValueIterator const& other) const { return m_node == other.m_node; }
        bool operator!=(ValueIterator const& other) const { return m_node != other.m_node; }

    private:
        N* m_node;
    };
    ValueIterator<T, Node> begin() { return ValueIterator<T, Node>(m_head); }
    ValueIterator<T, Node> end() { return ValueIterator<T, Node>(m_end); }
    ValueIterator<T const, Node const> begin() const { return ValueIterator<T const, Node const>(m_head); }
    ValueIterator<T const, Node const> end() const { return ValueIterator<T const, Node const>(m_end); }

private:
    void appendAll(bqList const& other)
    {
        for (Node* it = other.m_head; it != other.m_end; it = it->next)
            append(it->value);
    }

    Node* m_head;
    Node* m_end;
};

class bqStringList : public bqList<bqString> { };

// Word splitter behind bqString::parse.  Every character of the separator set
// separates words; runs of separators never give empty words.  When the set
// contains the quote character ("), quoted words may hold separators and a
// doubled quote stands for one quote character.
class bqParse {
public:
    explicit bqParse(bqString text);

    void initParse(bqString separators);
    bool isSeparator(int index) const;
    bool nextWord(bqString& word);
    bool nextWord_quote(bqString& word);

    int parse(bqStringList& words, bqString separators);
    int parse(bqString& first, bqString& second, bqString separators);
    int parse(bqString& first, bqString& second, bqString& third, bqString separators);

private:
    bqString m_text;
    bqString m_separators;
    int m_position;
    bool m_quoteMode;
};
