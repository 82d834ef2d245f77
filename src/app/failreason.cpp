/*
 * Words the messages of failed file operations. reason picks a fixed sentence by the error kind,
 * and the message functions put the names, passed through shown(), in front of it; the two about
 * memory carry their cause in their own text and take no kind.
 */
#include "app/failreason.h"

#include "app/shown.h"

namespace app {

// The view returned is of a literal and stays valid for the whole run. There is no default label,
// so a compiler can warn about a kind added to the enum and not here; a value without a sentence
// of its own gets the last one.
std::u16string_view reason(platform::errorkind kind) {
    switch (kind) {
    case platform::errorkind::exists: return u"Файл с таким именем уже есть.";
    case platform::errorkind::denied: return u"Не хватает прав доступа.";
    case platform::errorkind::readonly: return u"Диск только для чтения.";
    case platform::errorkind::missing: return u"Файла нет: наверное, его переместили или удалили.";
    case platform::errorkind::toolong: return u"Слишком длинное имя или путь.";
    case platform::errorkind::nospace: return u"На диске нет места.";
    case platform::errorkind::isfolder: return u"На этом месте каталог, а не файл.";
    case platform::errorkind::badname: return u"Такое имя файла система не принимает.";
    case platform::errorkind::reserved: return u"Такое имя Windows не разрешает.";
    case platform::errorkind::notthefile: return u"Это уже другой файл, а не тот, что был переименован.";
    case platform::errorkind::notlisted: return u"Под этим именем уже другой файл, а не тот, что был в списке.";
    case platform::errorkind::notfile: return u"Это не обычный файл.";
    case platform::errorkind::ioerror: return u"Случилась ошибка ввода-вывода: подвёл диск или сеть.";
    case platform::errorkind::inuse:
    case platform::errorkind::other: break;
    }
    return u"Наверное, файл чем-то открыт.";
}

// For a.srt to b.srt with b.srt taken, the message names a.srt first and b.srt in brackets; for
// any other kind the new name does not appear.
std::u16string renameerror(std::u16string_view oldname, std::u16string_view newname, platform::errorkind kind) {
    const std::u16string why = kind == platform::errorkind::exists
                                   ? u"Файл с таким именем (" + shown(newname) + u") уже есть."
                                   : std::u16string(reason(kind));
    return u"Не удалось переименовать " + shown(oldname) + u". " + why;
}

std::u16string entererror(std::u16string_view folder, platform::errorkind kind) {
    // The reason is made a string first because a string and a string_view cannot be joined with
    // +.
    return u"Не удалось перейти в каталог " + shown(folder) + u". " + std::u16string(reason(kind));
}

std::u16string nomemoryerror(std::u16string_view folder) {
    return u"Не хватило памяти, чтобы прочитать каталог " + shown(folder) + u".";
}

std::u16string episodesnomemoryerror(std::u16string_view folder) {
    return u"Не хватило памяти, чтобы выстроить по номерам серий каталог " + shown(folder) + u".";
}

std::u16string indexerror(std::u16string_view subtitle, std::u16string_view index, std::u16string_view newindex,
                          platform::errorkind kind) {
    return u"Не удалось переименовать " + shown(subtitle) + u" вместе с его индексом " + shown(index) + u" → " +
           shown(newindex) + u". " + std::u16string(reason(kind));
}

}  // namespace app
