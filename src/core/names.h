// The name list and the file-name helpers everything else works on.
#pragma once

#include <string>
#include <string_view>

namespace core {

struct ListItem;
using listptr = ListItem*;

// One node of a name list; the list owns its nodes and their strings.
struct ListItem {
    listptr Next = nullptr;
    std::u16string item;
    bool del = false;  // taken: the name has been moved on
};

// New nodes go in front, so a list holds its names last first.
void additem(listptr& list, std::u16string name);
void dropitem(listptr& list);
void clearlist(listptr& list);

// The text from the last dot to the end, dot included, unless a "\" or ":"
// comes after that dot; empty when there is none.
std::u16string_view fileext(std::u16string_view name);
std::u16string_view basename(std::u16string_view name);

// ASCII-only upper-casing (a to z); the full one, every letter that has an
// upper-case form, is the system's: platform::upperfull.
std::u16string upperascii(std::u16string_view text);

}  // namespace core
