// Any bytes as the values of the desktop program's settings key, held in
// memory and read as a start reads the key: each line the next value asked
// for, as the key's file would give it (a text; a list where it holds
// commas without quotes, as a hand-edited file gives; nothing for an empty
// line, a value that is missing).  A damaged key must never stop the
// program or leave it a setting it cannot use: after the load every value
// is usable (a repair changes nothing more) and the one message names
// exactly what was put back, each once.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/registry.h"
#include "shell/registry_store.h"
#include "shell/settings_repair.h"
#include "shell/user_settings.h"

namespace {

class HeldValues final : public brelka::SettingsValues {
public:
    explicit HeldValues(const std::string& text) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            const QString line = QString::fromUtf8(text.data() + start, static_cast<qsizetype>(end - start));
            if (line.isEmpty()) values_.emplace_back();
            else if (line.contains(',')) values_.emplace_back(line.split(','));
            else values_.emplace_back(line);
            start = end + 1;
        }
    }
    std::optional<int32_t> readInteger(const char*, const char*) const override {
        return brelka::registryInteger(next());
    }
    std::optional<std::string> readText(const char*, const char*) const override {
        return brelka::registryText(next());
    }

private:
    QVariant next() const { return next_ < values_.size() ? values_[next_++] : QVariant(); }

    std::vector<QVariant> values_;
    mutable std::size_t next_ = 0;
};

const brelka::UserSettings& defaults() {
    static const brelka::UserSettings settings = brelka::UserSettings::defaults("/home/surveyor/.local/share");
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    const HeldValues key(std::string(reinterpret_cast<const char*>(data), size));
    brelka::UserSettings settings = defaults();
    const std::vector<std::string> named = brelka::loadFromRegistry(key, settings);

    brelka::UserSettings again = settings;
    if (!brelka::repairSettings(again, defaults()).empty()) std::abort();  // left a value it cannot use
    for (std::size_t i = 0; i < named.size(); ++i)
        if (std::count(named.begin(), named.end(), named[i]) != 1) std::abort();
    if (brelka::repairedSettingsMessage(named).empty() != named.empty()) std::abort();
    return 0;
}
