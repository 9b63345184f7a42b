#include "grid/grid_extractor.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "shell/path_helpers.h"
#include "shell/registry.h"
#include "shell/user_settings.h"

namespace brelka {

namespace {

bool isProgram(const QFileInfo& file) { return file.isFile() && file.isExecutable(); }

std::optional<std::string> programAt(const std::string& location) {
    if (location.empty()) return std::nullopt;
    const QFileInfo named(QString::fromStdString(location));
    if (named.isDir()) {
        const QFileInfo inside(QDir(named.filePath()).filePath(QString::fromUtf8(kGridExtractorProgram)));
        if (isProgram(inside)) return inside.absoluteFilePath().toStdString();
        return std::nullopt;
    }
    if (isProgram(named)) return named.absoluteFilePath().toStdString();
    return std::nullopt;
}

std::optional<std::string> pathValue(Hive hive) {
    const auto key = RegistryKey::openFile(registryKeyFile(hive, kGridExtractorKey), KeyAccess::Read);
    if (!key) return std::nullopt;
    return key->readText("", kGridExtractorPathValue);
}

}  // namespace

std::optional<std::string> locateGridExtractor(const std::string& programFolder) {
    if (!programFolder.empty()) {
        const QFileInfo beside(QDir(QString::fromStdString(programFolder)).filePath(QString::fromUtf8(kGridExtractorProgram)));
        if (isProgram(beside)) return beside.absoluteFilePath().toStdString();
    }
    // The machine-wide key when it exists, else the user's; an empty value
    // or one that names no program means there is no extractor.
    std::optional<std::string> path = pathValue(Hive::MachineWide);
    if (!path) path = pathValue(Hive::CurrentUser);
    if (!path) return std::nullopt;
    return programAt(*path);
}

bool startGridExtractor(const std::string& program, const std::string& gridPath) {
    QStringList arguments;
    if (!gridPath.empty() && !equalsIgnoringCase(gridPath, kNoGridSpecified))
        // An absolute path, so that no grid name can pass for an option.
        arguments << QFileInfo(QString::fromStdString(gridPath)).absoluteFilePath();
    return QProcess::startDetached(QString::fromStdString(program), arguments);
}

}  // namespace brelka
