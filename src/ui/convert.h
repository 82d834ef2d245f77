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

// A tooltip's text, which Qt would take for markup where it looks like some:
// escaped, and with its spaces and line ends kept, so it shows as written.
inline QString tiptext(const QString& plain) {
    return plain.isEmpty() ? plain : QStringLiteral("<p style='white-space:pre'>") + plain.toHtmlEscaped() +
                                         QStringLiteral("</p>");
}
