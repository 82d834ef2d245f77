// The windows speak QString, the logic std::u16string; both are UTF-16, so
// every code unit passes unchanged, a lone surrogate too.
#pragma once

#include <QString>

#include <string>
#include <string_view>

inline QString qs(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string us(const QString& text) { return text.toStdU16String(); }
