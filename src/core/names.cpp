/*
 * Keeps a linked list through a head pointer that its calls rewrite, and splits names into views
 * that borrow the caller's text.
 */
#include "core/names.h"

#include "core/rules.h"

namespace core {

void additem(listptr& list, std::u16string name) {
    list = new ListItem{list, std::move(name), false};
}

void dropitem(listptr& list) {
    if (!list)
        return;
    // The head moves on before the delete, since Next lies in the node being freed.
    const listptr old = list;
    list = old->Next;
    delete old;
}

void clearlist(listptr& list) {
    while (list)
        dropitem(list);
}

std::u16string_view fileext(std::u16string_view name) {
    const std::size_t at = extensionat(name);
    return at == name.npos ? std::u16string_view() : name.substr(at);
}

// Without an extension nothing is cut; "a.b.srt" gives "a.b".
std::u16string_view basename(std::u16string_view name) {
    return name.substr(0, name.size() - fileext(name).size());
}

std::u16string upperascii(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    return out;
}

}  // namespace core
