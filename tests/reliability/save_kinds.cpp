#include "tests/reliability/save_kinds.hpp"

#include <fmt/format.h>

#include "engine/core/atomic_file.hpp"
#include "engine/core/paths.hpp"
#include "engine/core/world.hpp"
#include "games/bird/best_score.hpp"
#include "games/eggs/game_flow.hpp"
#include "games/eggs/panels.hpp"
#include "games/elevator/saved_data.hpp"
#include "games/runner/saved_data.hpp"

namespace killtest {
namespace {

// A different 32-bit score for every version below 2^32, of any sign and length.
std::int32_t Scramble(std::uint64_t version) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(version) * 2654435761u);
}

// The low `count` bits of `bits`, as a list of flags of that length.
std::vector<bool> Flags(std::uint64_t bits, std::size_t count) {
    std::vector<bool> flags(count);
    for (std::size_t i = 0; i < count; ++i) flags[i] = ((bits >> i) & 1u) != 0;
    return flags;
}

std::string Text(const std::vector<bool>& flags) {
    std::string out;
    for (bool f : flags) out += f ? '1' : '0';
    return out;
}

// --- the best-score files ----------------------------------------------------------------------

// The eggs game saves from its game over panel; the bird game saves the panel's number.
bool SaveEggs(std::int32_t score) {
    Zumbalo::Ovilo::PanelGameOver panel;  // made on its own, it needs no scene
    panel.valueMaxScore = score;
    return ::SaveLoadManager::SavePlayer(panel);
}

template <typename Manager, bool (*SaveScore)(std::int32_t)>
class BestScoreKind : public SaveKind {
  public:
    std::string Path() const override { return Manager::Path(); }

    bool Save(std::uint64_t version) override { return SaveScore(Scramble(version)); }

    std::optional<std::string> ReadBack(std::string& error) override {
        if (!engine::FileExists(Path())) {
            error = "there is no file";
            return std::nullopt;
        }
        const std::optional<int> score = Manager::LoadScore();
        if (!score) {
            error = "the reader refused the file";
            return std::nullopt;
        }
        return fmt::format("score {}", *score);
    }

    std::string Expected(std::uint64_t version) const override {
        return fmt::format("score {}", Scramble(version));
    }
};

using EggsKind = BestScoreKind<::SaveLoadManager, SaveEggs>;
using BirdKind = BestScoreKind<Zumbalo::Nubo::SaveLoadManager, Zumbalo::Nubo::SaveLoadManager::SavePlayer>;

// --- the XML documents -------------------------------------------------------------------------

// Lists of changing length, so a version's file is longer or shorter than the one before.
Zumbalo::ElevatorOfPipo::PlayerData ElevatorRecord(std::uint64_t version) {
    Zumbalo::ElevatorOfPipo::PlayerData data;
    data.score = Scramble(version);
    data.diamond = static_cast<std::int32_t>(version % 100000);
    data.buyPlayers = Flags(version, 1 + version % 6);
    data.sound = version % 2 == 0;
    data.music = version % 4 < 2;
    return data;
}

std::string Describe(const Zumbalo::ElevatorOfPipo::PlayerData& data) {
    return fmt::format("score {} diamond {} bought {} sound {} music {}", data.score, data.diamond,
                       Text(data.buyPlayers), data.sound, data.music);
}

class ElevatorKind : public SaveKind {
  public:
    std::string Path() const override { return Zumbalo::ElevatorOfPipo::SaveLoadManager::Path(); }

    bool Save(std::uint64_t version) override {
        manager_.data = ElevatorRecord(version);
        return manager_.SaveData();
    }

    std::optional<std::string> ReadBack(std::string& error) override {
        if (!engine::FileExists(Path())) {
            error = "there is no file";
            return std::nullopt;
        }
        Zumbalo::ElevatorOfPipo::SaveLoadManager reader;
        if (!reader.LoadData()) {
            error = "the reader refused the file";
            return std::nullopt;
        }
        return Describe(reader.data);
    }

    std::string Expected(std::uint64_t version) const override { return Describe(ElevatorRecord(version)); }

  private:
    Zumbalo::ElevatorOfPipo::SaveLoadManager manager_;
};

// Every third version has no selected flags, so the document also loses and gains an element.
Zumbalo::Tobal::PlayerData RunnerRecord(std::uint64_t version) {
    Zumbalo::Tobal::PlayerData data;
    data.score = Scramble(version);
    data.coin = static_cast<std::int32_t>(version % 1000000) * 3;
    data.buyPlayers = Flags(version >> 1, 1 + version % 5);
    if (version % 3 != 0) data.selectedPlayers = Flags(version >> 2, 1 + version % 4);
    data.sound = version % 4 < 2;
    data.music = version % 2 == 0;
    return data;
}

std::string Describe(const Zumbalo::Tobal::PlayerData& data) {
    return fmt::format("score {} coin {} bought {} selected {} sound {} music {}", data.score, data.coin,
                       Text(data.buyPlayers), data.selectedPlayers ? Text(*data.selectedPlayers) : "none",
                       data.sound, data.music);
}

class RunnerKind : public SaveKind {
  public:
    std::string Path() const override { return Zumbalo::Tobal::SaveLoadManager::Path(); }

    bool Save(std::uint64_t version) override {
        Zumbalo::Tobal::SaveLoadManager::data = RunnerRecord(version);
        return Zumbalo::Tobal::SaveLoadManager::SaveData();
    }

    std::optional<std::string> ReadBack(std::string& error) override {
        if (!engine::FileExists(Path())) {
            error = "there is no file";
            return std::nullopt;
        }
        // A failed load leaves the record as it was: start from one no version writes.
        Zumbalo::Tobal::SaveLoadManager::data = {};
        Zumbalo::Tobal::SaveLoadManager::data.score = -1;
        Zumbalo::Tobal::SaveLoadManager::data.coin = -1;
        if (!Zumbalo::Tobal::SaveLoadManager::LoadData()) {
            error = "the reader refused the file";
            return std::nullopt;
        }
        return Describe(Zumbalo::Tobal::SaveLoadManager::data);
    }

    std::string Expected(std::uint64_t version) const override { return Describe(RunnerRecord(version)); }
};

// --- the stored settings -----------------------------------------------------------------------

// Each version changes one key, as a game's SetInt or DeleteKey does: version n sets key n % 4.
// The store holds, for each key, what the last version that changed it wrote.
constexpr const char* kBest = "bestScore";
constexpr const char* kVolume = "volume";
constexpr const char* kName = "playerName";
constexpr const char* kExtra = "extra";

// The last version up to `version` that changed key `key`, or 0.
std::uint64_t LastChange(std::uint64_t version, std::uint64_t key) {
    return version < key ? 0 : version - (version - key) % 4;
}

float Volume(std::uint64_t version) {
    return static_cast<float>(version % 1000) / 8.0f;  // exact in a float and in JSON
}

// Quotes, a backslash and a non-ASCII letter, so the JSON writer has to escape and encode.
std::string Name(std::uint64_t version) {
    return "Pipo \"\\" + std::string(version % 37, static_cast<char>('a' + version % 26)) + "ñ";
}

// "extra" is set on every other change and deleted on the others.
bool ExtraSet(std::uint64_t change) {
    return (change / 4) % 2 == 0;
}

std::string DescribeSettings(const std::optional<int>& best, const std::optional<float>& volume,
                             const std::optional<std::string>& name, const std::optional<int>& extra) {
    const auto show = [](const auto& v) { return v ? fmt::format("{}", *v) : std::string("-"); };
    return fmt::format("{} {} {} {} {} {} {} {}", kBest, show(best), kVolume, show(volume), kName, show(name),
                       kExtra, show(extra));
}

class SettingsKind : public SaveKind {
  public:
    std::string Path() const override {
        return engine::paths::Join(engine::paths::DataFolder(), "settings.json");
    }

    bool Save(std::uint64_t version) override {
        // One world for the whole run, as the app has: its store reads the file once.
        engine::StoredSettings& settings = world_.settings();
        switch (version % 4) {
            case 0:
                settings.SetInt(kBest, Scramble(version));
                break;
            case 1:
                settings.SetFloat(kVolume, Volume(version));
                break;
            case 2:
                settings.SetString(kName, Name(version));
                break;
            default:
                if (ExtraSet(version))
                    settings.SetInt(kExtra, static_cast<int>(version % 1000000));
                else
                    settings.DeleteKey(kExtra);
        }
        return engine::FileExists(Path());
    }

    std::optional<std::string> ReadBack(std::string& error) override {
        if (!engine::FileExists(Path())) {
            error = "there is no file";
            return std::nullopt;
        }
        engine::World world;
        const engine::StoredSettings& s = world.settings();
        // An unreadable store is moved aside and starts empty: the file is gone then.
        if (!engine::FileExists(Path())) {
            error = "the reader refused the file and moved it aside";
            return std::nullopt;
        }
        const auto get = [&s](const char* key, auto read) {
            return s.HasKey(key) ? std::optional(read(key)) : std::nullopt;
        };
        return DescribeSettings(get(kBest, [&s](const char* k) { return s.GetInt(k); }),
                                get(kVolume, [&s](const char* k) { return s.GetFloat(k); }),
                                get(kName, [&s](const char* k) { return s.GetString(k); }),
                                get(kExtra, [&s](const char* k) { return s.GetInt(k); }));
    }

    std::string Expected(std::uint64_t version) const override {
        const std::uint64_t best = LastChange(version, 0);
        const std::uint64_t volume = LastChange(version, 1);
        const std::uint64_t name = LastChange(version, 2);
        const std::uint64_t extra = LastChange(version, 3);
        return DescribeSettings(
            best ? std::optional(Scramble(best)) : std::nullopt,
            volume ? std::optional(Volume(volume)) : std::nullopt,
            name ? std::optional(Name(name)) : std::nullopt,
            extra && ExtraSet(extra) ? std::optional(static_cast<int>(extra % 1000000)) : std::nullopt);
    }

  private:
    engine::World world_;
};

}  // namespace

const std::vector<std::string>& SaveKindNames() {
    static const std::vector<std::string> names{"eggs", "bird", "elevator", "runner", "settings"};
    return names;
}

std::unique_ptr<SaveKind> MakeSaveKind(std::string_view name) {
    if (name == "eggs") return std::make_unique<EggsKind>();
    if (name == "bird") return std::make_unique<BirdKind>();
    if (name == "elevator") return std::make_unique<ElevatorKind>();
    if (name == "runner") return std::make_unique<RunnerKind>();
    if (name == "settings") return std::make_unique<SettingsKind>();
    return nullptr;
}

}  // namespace killtest
