#include "ui/fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// The families of `wanted` this system has, in their order, or all of them
// where it has none, so that the toolkit's fallback decides as it would. A
// family that is missing costs a search through the system's fallbacks for
// it the first time the font is drawn, which is before the window's first
// paint.
QStringList installed(const QStringList& wanted) {
    static const QStringList have = [] {
        // A family that more than one foundry makes is listed as
        // "Family [Foundry]", once for each.
        QStringList names = QFontDatabase::families();
        for (QString& name : names)
            if (const qsizetype cut = name.indexOf(QLatin1String(" ["));
                cut > 0 && name.endsWith(QLatin1Char(']')))
                name.truncate(cut);
        return names;
    }();
    QStringList found;
    for (const QString& family : wanted)
        if (have.contains(family, Qt::CaseInsensitive))
            found.append(family);
    return found.isEmpty() ? wanted : found;
}

}  // namespace

QFont windowfont() {
    // Where the Windows font is missing, the narrow metric twin of Arial keeps
    // every caption inside its control.
    QFont font;
    font.setFamilies(installed({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QFont namefont(bool bold) {
    QFont font;
    font.setFamilies(installed({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")}));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

QFont fontof(app::forms::Font role) {
    switch (role) {
    case app::forms::Font::name:
    case app::forms::Font::folder:
        return namefont();
    case app::forms::Font::namebold:
        return namefont(true);
    case app::forms::Font::window:
        break;
    }
    return windowfont();
}
