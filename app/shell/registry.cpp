/*
 * Keeps the program's settings key in an INI file and reads and writes its values through
 * QSettings. registryKeyFile names the file from environment variables, openFile checks access
 * before it builds a key, and integers are stored as decimal text that registryInteger parses
 * back. The write methods all end in store, which syncs at once so that its result covers the file
 * as well. Ordinary writes need their sub-key to exist already; createValue is the way to make
 * one.
 */
#include "shell/registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <cstdlib>
#include <limits>

#include "published_sets.h"

namespace brelka {

namespace {

constexpr const char* kKeyFile = "Corvell/Brelka 2.0/2.1.ini";

// An unset, empty or relative value gives an empty string, which the callers take as no folder.
QString absoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr) return {};
    const QString folder = QString::fromLocal8Bit(value);
    return QDir::isAbsolutePath(folder) ? folder : QString();
}

QString valuePath(const char* subKey, const char* name) {
    return QString::fromUtf8(subKey) + '/' + QString::fromUtf8(name);
}

}  // namespace

std::string parameterSubKey(const std::string& setName) {
    const meltro::common::PublishedSet* set = meltro::common::find_published_set(setName);
    if (set == nullptr) set = &meltro::common::published_sets()[0];
    return std::string(sub_key::TransformationParameters) + "/" + std::string(set->sub_key);
}

std::string registryKeyFileIn(const std::string& configFolder) {
    if (configFolder.empty()) return {};
    return QDir::cleanPath(QString::fromStdString(configFolder) + '/' + kKeyFile).toStdString();
}

namespace {

// The configuration folder that holds a hive's keys; empty when it cannot be named.
QString hiveFolder(Hive hive) {
    if (hive == Hive::MachineWide) {
        const char* dirs = std::getenv("XDG_CONFIG_DIRS");
        const QString list = dirs != nullptr ? QString::fromLocal8Bit(dirs) : QString();
        // Empty entries are skipped, so ":/a:/b" gives "/a", and value(0) of an empty list is an
        // empty string. A relative first entry leads to /etc/xdg, not to the second entry.
        const QString first = list.split(':', Qt::SkipEmptyParts).value(0);
        if (first.isEmpty() || !QDir::isAbsolutePath(first)) return QStringLiteral("/etc/xdg");
        return first;
    }
    const QString folder = absoluteFolder("XDG_CONFIG_HOME");
    if (!folder.isEmpty()) return folder;
    const QString home = absoluteFolder("HOME");
    return home.isEmpty() ? QString() : home + "/.config";
}

}  // namespace

std::string registryKeyFile(Hive hive) {
    const QString folder = hiveFolder(hive);
    return folder.isEmpty() ? std::string() : registryKeyFileIn(folder.toStdString());
}

std::string registryKeyFile(Hive hive, const std::string& keyPath) {
    const QString folder = hiveFolder(hive);
    if (folder.isEmpty() || keyPath.empty()) return {};
    return QDir::cleanPath(folder + '/' + QString::fromStdString(keyPath) + QStringLiteral(".ini")).toStdString();
}

// ini_ is built from file_, since the parameter has been moved from by then; file_ must therefore
// stay declared before ini_.
RegistryKey::RegistryKey(std::string file, KeyAccess access)
    : file_(std::move(file)),
      access_(access),
      ini_(std::make_unique<QSettings>(QString::fromStdString(file_), QSettings::IniFormat)) {}

// Defined here, where QSettings is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
RegistryKey::~RegistryKey() = default;

std::unique_ptr<RegistryKey> RegistryKey::openFile(const std::string& file, KeyAccess access,
                                                   bool create) {
    if (file.empty()) return nullptr;
    const QFileInfo info(QString::fromStdString(file));
    if (!info.isFile()) {
        if (!create) return nullptr;
        // Only the folder is made here; QSettings writes the file itself when the first value is
        // stored.
        if (!QDir().mkpath(info.absolutePath())) return nullptr;
    } else {
        if (!info.isReadable()) return nullptr;
        if (access == KeyAccess::ReadWrite && !info.isWritable()) return nullptr;
    }
    std::unique_ptr<RegistryKey> key(new RegistryKey(file, access));
    // A file that exists but does not parse as INI shows up here as a format error.
    if (key->ini_->status() != QSettings::NoError) return nullptr;
    return key;
}

std::unique_ptr<RegistryKey> RegistryKey::open(Hive hive, KeyAccess access) {
    return openFile(registryKeyFile(hive), access);
}

std::unique_ptr<RegistryKey> RegistryKey::openApplicationKey(KeyAccess access) {
    // For ReadWrite, a machine-wide file that the user may only read is passed over, so reading
    // and writing can reach different hives.
    if (auto key = open(Hive::MachineWide, access)) return key;
    return open(Hive::CurrentUser, access);
}

bool RegistryKey::subKeyExists(const char* subKey) const {
    // QSettings knows a group only by what is in it, so a sub-key with no values and no groups
    // does not exist. endGroup must run before the return, or later paths would be looked up below
    // this group.
    ini_->beginGroup(QString::fromUtf8(subKey));
    const bool exists = !ini_->childKeys().isEmpty() || !ini_->childGroups().isEmpty();
    ini_->endGroup();
    return exists;
}

bool RegistryKey::valueExists(const char* subKey, const char* name) const {
    return ini_->contains(valuePath(subKey, name));
}

std::optional<int32_t> registryInteger(const QVariant& value) {
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    // The range joins the signed and unsigned 32-bit ones, -2147483648 to 4294967295; 4294967295
    // comes out as -1. Text that is no whole number gives nothing.
    if (!ok || number < std::numeric_limits<int32_t>::min() ||
        number > static_cast<qlonglong>(std::numeric_limits<uint32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(number));
}

std::optional<std::string> registryText(const QVariant& value) {
    if (!value.isValid()) return std::nullopt;
    // QSettings splits an unquoted a,b into a list, which toString would turn into an empty text;
    // joined, it reads "a, b".
    const QString text = value.typeId() == QMetaType::QStringList
                             ? value.toStringList().join(QStringLiteral(", "))
                             : value.toString();
    return text.toStdString();
}

std::optional<int32_t> RegistryKey::readInteger(const char* subKey, const char* name) const {
    return registryInteger(ini_->value(valuePath(subKey, name)));
}

std::optional<std::string> RegistryKey::readText(const char* subKey, const char* name) const {
    return registryText(ini_->value(valuePath(subKey, name)));
}

bool RegistryKey::store(const char* subKey, const char* name, const std::string& text,
                        bool mustExist) {
    if (access_ != KeyAccess::ReadWrite) return false;
    if (mustExist && !subKeyExists(subKey)) return false;
    ini_->setValue(valuePath(subKey, name), QString::fromStdString(text));
    // QSettings would otherwise put the write off, and status could not yet show that it failed.
    ini_->sync();
    return ini_->status() == QSettings::NoError;
}

bool RegistryKey::writeInteger(const char* subKey, const char* name, int32_t value) {
    return store(subKey, name, std::to_string(value), true);
}

bool RegistryKey::writeText(const char* subKey, const char* name, const std::string& text) {
    return store(subKey, name, text, true);
}

bool RegistryKey::createValue(const char* subKey, const char* name, const std::string& text) {
    return store(subKey, name, text, false);
}

bool RegistryKey::createValue(const char* subKey, const char* name, int32_t value) {
    return store(subKey, name, std::to_string(value), false);
}

}  // namespace brelka
