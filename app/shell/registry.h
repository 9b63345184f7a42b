// The settings key of the program, "Corvell/Brelka 2.0/2.1", in two hives: a
// machine-wide one and the current user's. On this platform a hive is an INI
// file under an XDG configuration folder, the key "exists" when its file
// exists, and sub-keys ("Application/Custom") are groups of that file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QSettings;
class QVariant;

namespace brelka {

enum class Hive { MachineWide, CurrentUser };
enum class KeyAccess { Read, ReadWrite };

// Sub-keys of the program's key.
namespace sub_key {
inline constexpr const char* CoordinateSystem = "Application/CoordinateSystem";
inline constexpr const char* Custom = "Application/Custom";
inline constexpr const char* FileLocations = "Application/FileLocations";
inline constexpr const char* TransformationParameters = "Application/TransformationParameters";
}  // namespace sub_key

// "Application/TransformationParameters/<sub-key>" for a 7-parameter set's
// name; any name not among the published sets reads the National AGD84 set.
std::string parameterSubKey(const std::string& setName);

// The file that holds the key of a hive: $XDG_CONFIG_DIRS (first entry, else
// /etc/xdg) for the machine-wide hive, $XDG_CONFIG_HOME (else ~/.config) for
// the user's; empty when the folder cannot be named.
std::string registryKeyFile(Hive hive);
// The file of another program's key in the same hive, for a key named by its
// path below SOFTWARE ("Corvell/Grid Extractor").
std::string registryKeyFile(Hive hive, const std::string& keyPath);
// The same below another configuration folder (used by the installation).
std::string registryKeyFileIn(const std::string& configFolder);

// The values of a settings key as the settings are read from it: the
// registry key, or values held elsewhere (a check holds them in memory).
class SettingsValues {
public:
    // Fail when the sub-key or the value is missing or unreadable; a text
    // of any length is read whole.
    virtual std::optional<int32_t> readInteger(const char* subKey, const char* name) const = 0;
    virtual std::optional<std::string> readText(const char* subKey, const char* name) const = 0;

protected:
    ~SettingsValues() = default;
};

// A stored value as the key holds it (a text, or a list where a
// hand-edited value has commas and no quotes), read as a number: a 32-bit
// value, as the registry's DWORD, above 2^31 reading negative.
std::optional<int32_t> registryInteger(const QVariant& value);
// The same read as a text, a list joined again with ", ".
std::optional<std::string> registryText(const QVariant& value);

class RegistryKey final : public SettingsValues {
public:
    // Nothing when the key does not exist, or when write access is asked for
    // and the key cannot be written.
    static std::unique_ptr<RegistryKey> open(Hive hive, KeyAccess access);
    // The machine-wide hive first, then the current user's.
    static std::unique_ptr<RegistryKey> openApplicationKey(KeyAccess access);
    // Opens the key kept in `file`, creating the file when `create` is set.
    static std::unique_ptr<RegistryKey> openFile(const std::string& file, KeyAccess access,
                                                 bool create = false);
    ~RegistryKey();

    const std::string& file() const { return file_; }

    std::optional<int32_t> readInteger(const char* subKey, const char* name) const override;
    std::optional<std::string> readText(const char* subKey, const char* name) const override;
    // Fail when the sub-key does not exist or the key cannot be written.
    bool writeInteger(const char* subKey, const char* name, int32_t value);
    bool writeText(const char* subKey, const char* name, const std::string& text);

    bool subKeyExists(const char* subKey) const;
    bool valueExists(const char* subKey, const char* name) const;
    // Writes a value whether or not its sub-key exists yet (installation only).
    bool createValue(const char* subKey, const char* name, const std::string& text);
    bool createValue(const char* subKey, const char* name, int32_t value);

private:
    RegistryKey(std::string file, KeyAccess access);
    bool store(const char* subKey, const char* name, const std::string& text, bool mustExist);

    std::string file_;
    KeyAccess access_;
    std::unique_ptr<QSettings> ini_;
};

}  // namespace brelka
