// Brelka: datum transformations between AGD66/AGD84, GDA94 and GDA2020. The program
// takes no command-line arguments.
#include <QApplication>

#include <clocale>

#include "interactive/brelka_app.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Numbers are read and written with a decimal point, whatever the
    // desktop's language.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Brelka"));
    // Ties the window to its menu entry and icon (the Wayland app id).
    QApplication::setDesktopFileName(QStringLiteral("com.corvell.Brelka"));
    brelka::CBrelkaApp brelka;
    return brelka.run();
}
