// pruvan: cuts a small NTv2 grid for one region out of a large one.
//
//   pruvan [GRID]
//   pruvan --screenshot FILE.png [--region NORTH,SOUTH,WEST,EAST] [--close-up] [--ascii] GRID
//
// Opens GRID (or asks for one), shows its sub-grids and lets the user choose
// the region.  --screenshot renders the window to a PNG and exits, for the
// documentation and the tests.
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "extractor_window.h"

namespace {

int usage() {
    std::fputs("usage: pruvan [GRID]\n"
               "       pruvan --screenshot FILE.png [--region NORTH,SOUTH,WEST,EAST] [--close-up] [--ascii] GRID\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Pruvan");
    QApplication::setOrganizationName("Corvell");
    // Ties the window to its menu entry and icon (the Wayland app id).
    QApplication::setDesktopFileName("com.corvell.Pruvan");

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    std::optional<QString> screenshot;
    std::optional<pruvan::Region> region;
    bool ascii = false;
    bool close_up = false;
    QString grid;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == "--screenshot" && i + 1 < arguments.size()) {
            screenshot = arguments[++i];
        } else if (a == "--region" && i + 1 < arguments.size()) {
            const QStringList limits = arguments[++i].split(',');
            if (limits.size() != 4) return usage();
            const auto read = pruvan::read_limits({limits[0].toStdString(), limits[1].toStdString(),
                                                   limits[2].toStdString(), limits[3].toStdString()});
            if (const auto* r = std::get_if<pruvan::Region>(&read)) region = *r;
            else {
                std::fprintf(stderr, "pruvan: %s\n", std::get<std::string>(read).c_str());
                return 2;
            }
        } else if (a == "--close-up") {
            close_up = true;
        } else if (a == "--ascii") {
            ascii = true;
        } else if (a.startsWith("--") || !grid.isEmpty()) {
            return usage();
        } else {
            grid = a;
        }
    }

    pruvan::ExtractorWindow window;
    if (grid.isEmpty() && !screenshot)
        grid = QFileDialog::getOpenFileName(nullptr, QObject::tr("Open a distortion grid"), QString(),
                                            QObject::tr("NTv2 Grid Files (*.gsb *.asc)"));
    if (grid.isEmpty()) return screenshot ? usage() : 0;
    if (const std::optional<std::string> problem = window.openGrid(grid.toStdString())) {
        if (screenshot) {
            std::fprintf(stderr, "pruvan: %s\n", problem->c_str());
            return 1;
        }
        QMessageBox::warning(nullptr, QObject::tr("Pruvan"), QString::fromStdString(*problem));
        return 1;
    }
    if (ascii) window.setOutputLayout(pruvan::OutputLayout::Ascii);
    if (region) window.setRegion(*region);
    if (close_up) window.closeUpOnRegion();

    if (screenshot) {
        window.resize(window.sizeHint().expandedTo(QSize(920, 540)));
        window.show();
        QApplication::processEvents();
        const QPixmap image = window.grab();
        if (!image.save(*screenshot, "PNG")) {
            std::fprintf(stderr, "pruvan: cannot write %s\n", screenshot->toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    window.show();
    return QApplication::exec();
}
