#include "shell/file_count.h"

#include <QDir>
#include <QFileInfo>

namespace brelka {

int countFiles(const std::string& folder, const std::string& extension, FileCountRecord& record) {
    QDir dir(QString::fromStdString(folder));
    if (!dir.exists()) return record.count;
    // Names match regardless of letter case, as the point files' types do.
    dir.setNameFilters({QStringLiteral("*.") + QString::fromStdString(extension)});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name);
    for (const QFileInfo& file : dir.entryInfoList()) {
        record.names.push_back(file.fileName().toStdString());
        record.total_size += file.size();
        ++record.count;
    }
    return record.count;
}

}  // namespace brelka
