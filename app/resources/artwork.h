// The program's pictures, drawn rather than shipped as image files: the
// icon (121), the main window's picture (105) and the About box's (155).
#pragma once

#include <QIcon>
#include <QPixmap>

namespace brelka {

QIcon brelkaIcon();
QPixmap brelkaBitmap(int resourceId);

// Makes the compiled-in resources (help pages) available; called once at
// start-up by anything that runs the program's windows.
void initialiseResources();

}  // namespace brelka
