#include "ui/fonts.h"

#include <QStringList>

QFont windowfont() {
    // Where the Windows font is missing, the narrow metric twin of Arial keeps
    // every caption inside its control.
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QFont namefont(bool bold) {
    QFont font;
    font.setFamilies(QStringList{QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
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
