// Mutated data files, many at a time: every data file gets a few changes of
// the kinds a hand edit or a broken tool makes (a field deleted, a wrong type,
// an extreme number, the file cut short, bytes that are not UTF-8, nesting
// far too deep, a key given twice). Each mutated folder must either be
// refused with a line naming the mutated file, or start and play a few game
// seconds headless without a crash, a sanitizer report or an error line.
//
// The mutations are drawn from a fixed seed, so a failure names a case that
// can be run again alone: --gtest_filter=DataFuzz.* and the printed case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DataChecks.h"
#include "app/ProgramSupport.h"
#include "datafiles/TestFiles.h"
#include "platform/data/DataCatalog.h"

namespace horde {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::uint64_t kDefaultSeed = 20261224;
// HORDE_FUZZ_SEED=n runs another set of cases, to look further than the suite does.
std::uint64_t Seed() {
    const char* s = std::getenv("HORDE_FUZZ_SEED");
    return s && *s ? std::strtoull(s, nullptr, 10) : kDefaultSeed;
}
// Four mutations of each of the game's data files (about 170 cases, some 20 s
// under the sanitizers): every kind meets every file over a few seeds.
constexpr int kMutationsPerFile = 4;
// Accepted mutations are played together, a few folders' worth per run,
// and one by one only when a batch fails, to name the one at fault.
constexpr std::size_t kBatch = 6;
constexpr int kGameSeconds = 5;

enum class Kind { DeleteField, WrongType, ExtremeNumber, Truncate, BadUtf8, DeepNesting, DuplicateKey, Count };

const char* KindName(Kind k) {
    switch (k) {
    case Kind::DeleteField:
        return "delete a field";
    case Kind::WrongType:
        return "wrong type";
    case Kind::ExtremeNumber:
        return "extreme number";
    case Kind::Truncate:
        return "truncate";
    case Kind::BadUtf8:
        return "bad UTF-8";
    case Kind::DeepNesting:
        return "deep nesting";
    case Kind::DuplicateKey:
        return "duplicate key";
    case Kind::Count:
        break;
    }
    return "?";
}

// Portable draws: std::uniform_int_distribution differs between standard
// libraries, and the cases must be the same everywhere.
struct Draw {
    std::mt19937_64 rng;
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : std::size_t(rng() % n); }
    template <class T> const T& Pick(const std::vector<T>& v) { return v[Below(v.size())]; }
};

// Every node of a document, for picking one to change.
void Collect(json& node, std::vector<json*>& all) {
    all.push_back(&node);
    if (node.is_structured())
        for (auto& child : node)
            Collect(child, all);
}

// Writes `doc` as JSON, giving the first member of `twice` a second time.
void Write(const json& node, const json* twice, std::string& out) {
    if (node.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = node.begin(); it != node.end(); ++it) {
            int times = (&node == twice && it == node.begin()) ? 2 : 1;
            for (int t = 0; t < times; ++t) {
                if (!first) out += ',';
                first = false;
                out += json(it.key()).dump();
                out += ':';
                Write(it.value(), twice, out);
            }
        }
        out += '}';
    } else if (node.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < node.size(); ++i) {
            if (i) out += ',';
            Write(node[i], twice, out);
        }
        out += ']';
    } else {
        out += node.dump();
    }
}

struct Mutation {
    std::string file; // relative to data/
    Kind kind;
    std::string text; // the whole mutated file
    std::string what; // for the failure message
};

Mutation Mutate(const std::string& rel, const std::string& original, Kind kind, Draw& draw) {
    Mutation m{rel, kind, original, KindName(kind)};
    json doc = json::parse(original);
    std::vector<json*> nodes;
    Collect(doc, nodes);
    auto pickWhere = [&](auto&& wanted) {
        std::vector<json*> fit;
        for (json* n : nodes)
            if (wanted(*n)) fit.push_back(n);
        return fit.empty() ? nullptr : draw.Pick(fit);
    };
    switch (kind) {
    case Kind::DeleteField:
        if (json* o = pickWhere([](const json& n) { return n.is_object() && !n.empty(); })) {
            auto it = o->begin();
            std::advance(it, long(draw.Below(o->size())));
            m.what += " \"" + it.key() + "\"";
            o->erase(it);
        }
        m.text = doc.dump(1);
        break;
    case Kind::WrongType: {
        if (json* n = pickWhere([&](const json& x) { return &x != &doc; })) {
            static const std::vector<json> others = {json("x"),     json(7),        json(true), json(nullptr),
                                                     json::array(), json::object(), json(-0.5)};
            json replacement = draw.Pick(others);
            m.what += ": " + n->dump().substr(0, 40) + " -> " + replacement.dump();
            *n = replacement;
        }
        m.text = doc.dump(1);
        break;
    }
    case Kind::ExtremeNumber: {
        if (json* n = pickWhere([](const json& x) { return x.is_number(); })) {
            static const std::vector<json> extremes = {
                json(1e308), json(-1e308), json(3.4e38),       json(1e-40),        json(1e-300),
                json(0),     json(-1),     json(2147483647),   json(2147483648LL), json(-2147483649LL),
                json(1e19),  json(-0.0),   json(4294967295LL), json(1000000),      json(-1000000)};
            json replacement = draw.Pick(extremes);
            m.what += ": " + n->dump() + " -> " + replacement.dump();
            *n = replacement;
        }
        m.text = doc.dump(1);
        break;
    }
    case Kind::Truncate: {
        std::size_t cut = draw.Below(original.size());
        m.what += " at byte " + std::to_string(cut);
        m.text = original.substr(0, cut);
        break;
    }
    case Kind::BadUtf8: {
        std::vector<std::size_t> quotes;
        for (std::size_t i = 0; i < original.size(); ++i)
            if (original[i] == '"') quotes.push_back(i);
        static const std::vector<std::string> bad = {"\xff", "\xc3\x28", "\xe2\x82", "\xed\xa0\x80", "\xc0\xaf"};
        std::size_t at = quotes.empty() ? 0 : draw.Pick(quotes) + 1;
        m.what += " at byte " + std::to_string(at);
        m.text = original.substr(0, at) + draw.Pick(bad) + original.substr(at);
        break;
    }
    case Kind::DeepNesting: {
        std::size_t depth = draw.Pick(std::vector<std::size_t>{kMaxDataDepth + 1, 3000, 50000});
        if (json* n = pickWhere([&](const json& x) { return &x != &doc; })) {
            // Marked, dumped, then the mark replaced by the nesting: building
            // it as a value would itself recurse once per level.
            *n = "@@NEST@@";
            m.text = doc.dump(1);
            std::string nest = std::string(depth, '[') + std::string(depth, ']');
            m.text.replace(m.text.find("\"@@NEST@@\""), 10, nest);
            m.what += " " + std::to_string(depth) + " levels";
        }
        break;
    }
    case Kind::DuplicateKey: {
        if (json* o = pickWhere([](const json& n) { return n.is_object() && !n.empty(); })) {
            m.what += " \"" + o->begin().key() + "\"";
            m.text.clear();
            Write(doc, o, m.text);
        }
        break;
    }
    case Kind::Count:
        break;
    }
    return m;
}

class DataFuzz : public testing::Test {
protected:
    DataFuzz() {
        m_data = m_dir.Path() / "data";
        test::CopyData(m_data);
        for (const auto& e : fs::recursive_directory_iterator(m_data))
            if (e.is_regular_file() && e.path().extension() == ".json")
                m_files.push_back(fs::relative(e.path(), m_data).generic_string());
        std::sort(m_files.begin(), m_files.end());
        RegisterDataChecks();
    }

    std::string Original(const std::string& rel) const { return test::ReadFile(fs::path(HORDE_SOURCE_DATA_DIR) / rel); }
    void Put(const fs::path& data, const std::string& rel, const std::string& text) const {
        std::ofstream(data / rel, std::ios::binary | std::ios::trunc) << text;
    }

    // A headless start of a folder; "" when it started and played cleanly.
    std::string Play(const fs::path& data, int map) const {
        fs::path profile = m_dir.Path() / "profile";
        fs::remove_all(profile);
        test::Outcome run =
            test::RunHorde("--headless --seconds " + std::to_string(kGameSeconds) + " --seed 7 --map " +
                           std::to_string(map) + " --data-dir " + data.string() + " --profile-dir " + profile.string());
        if (run.exitCode == 0 && run.output.empty()) return "";
        return "exit " + std::to_string(run.exitCode) + ":\n" + run.output.substr(0, 3000);
    }

    test::ScratchDir m_dir;
    fs::path m_data;
    std::vector<std::string> m_files;
};

TEST_F(DataFuzz, EveryMutationIsRefusedNamingItsFileOrPlaysCleanly) {
    ASSERT_GT(m_files.size(), 10u) << "the shipped data folder was not found";
    ASSERT_TRUE(DataCatalog::Global().CheckAll(m_data).empty()) << "the shipped data must pass its own check";
    Draw draw{std::mt19937_64(Seed())};
    RecordProperty("seed", std::to_string(Seed()));
    std::vector<Mutation> accepted;
    int refused = 0, unchanged = 0;
    for (std::size_t f = 0; f < m_files.size(); ++f) {
        const std::string& rel = m_files[f];
        std::string original = Original(rel);
        for (int i = 0; i < kMutationsPerFile; ++i) {
            // Kinds in turn, so each file meets different ones and all of them are met.
            Kind kind = Kind((f * kMutationsPerFile + std::size_t(i)) % std::size_t(Kind::Count));
            Mutation m = Mutate(rel, original, kind, draw);
            if (m.text == original) {
                ++unchanged;
                continue;
            }
            SCOPED_TRACE("data/" + rel + ": " + m.what);
            Put(m_data, rel, m.text);
            std::vector<DataError> errors = DataCatalog::Global().CheckAll(m_data);
            Put(m_data, rel, original);
            if (errors.empty()) {
                accepted.push_back(std::move(m));
                continue;
            }
            ++refused;
            // Named as the file of the line, or as the file a line of another points to
            // ("term not in data/lang/English.json").
            bool named = std::any_of(errors.begin(), errors.end(), [&](const DataError& e) {
                return e.ToString().find("data/" + rel) != std::string::npos;
            });
            EXPECT_TRUE(named) << "refused without naming the file; first error: " << errors.front().ToString();
            for (const DataError& e : errors)
                EXPECT_LT(e.ToString().size(), 1000u) << e.ToString().substr(0, 200);
        }
    }

    // What the check let through must also start and play. Mutations of
    // different files go into one folder; a failing batch is replayed one
    // mutation at a time to name the culprit.
    int played = 0;
    std::vector<bool> done(accepted.size(), false);
    for (std::size_t start = 0; start < accepted.size(); ++start) {
        if (done[start]) continue;
        // One mutation per file in a batch: a second would overwrite the first.
        std::vector<const Mutation*> batch;
        for (std::size_t i = start; i < accepted.size() && batch.size() < kBatch; ++i) {
            bool fileTaken =
                std::any_of(batch.begin(), batch.end(), [&](const Mutation* b) { return b->file == accepted[i].file; });
            if (done[i] || fileTaken) continue;
            done[i] = true;
            batch.push_back(&accepted[i]);
        }
        fs::path folder = m_dir.Path() / "batch";
        fs::remove_all(folder);
        fs::copy(m_data, folder, fs::copy_options::recursive);
        for (const Mutation* m : batch)
            Put(folder, m->file, m->text);
        int map = int(draw.Below(10));
        std::string failure = Play(folder, map);
        ++played;
        if (failure.empty()) continue;
        for (const Mutation* m : batch) {
            fs::remove_all(folder);
            fs::copy(m_data, folder, fs::copy_options::recursive);
            Put(folder, m->file, m->text);
            std::string alone = Play(folder, map);
            ++played;
            // Refused at start-up (something only loading finds) is fine when it names the file.
            bool refusedNamingIt = alone.rfind("exit 1:", 0) == 0 &&
                                   alone.find("data/" + m->file) != std::string::npos &&
                                   alone.find("the game data has") != std::string::npos;
            EXPECT_TRUE(alone.empty() || refusedNamingIt)
                << "data/" << m->file << ": " << m->what << " (map " << map << ") " << alone;
        }
    }
    std::printf("data fuzz: %zu files, %d refused, %zu accepted, %d unchanged, %d headless runs\n", m_files.size(),
                refused, accepted.size(), unchanged, played);
}

} // namespace
} // namespace horde
