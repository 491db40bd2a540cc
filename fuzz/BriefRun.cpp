// The brief run CI makes of a fuzz target, without libFuzzer: every file of its seed corpus, then
// a fixed number of inputs mutated from them (bits flipped, JSON punctuation put in, parts cut,
// repeated or spliced from another seed), the same ones on every run. Under the sanitizers this
// finds what a crash, an overflow or an escaping exception would show; the long coverage-guided
// runs are libFuzzer's (tools/fuzz).
//   velmora_fuzz TARGET CORPUS_DIR MUTATIONS
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"

namespace fs = std::filesystem;

namespace {

struct Random {
    uint64_t state = 0x9e3779b97f4a7c15ull;
    uint64_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
};

std::string Mutate(const std::vector<std::string>& seeds, Random& random) {
    std::string s = seeds[random.Below(seeds.size())];
    static const std::string kPunctuation = "{}[]\":,-.0123456789eE\\ntfu\x00\xff\n ";
    const std::size_t steps = 1 + random.Below(4);
    for (std::size_t i = 0; i < steps; ++i) {
        const std::size_t at = random.Below(s.size() + 1);
        switch (random.Below(6)) {
            case 0:
                if (!s.empty())
                    s[random.Below(s.size())] ^= static_cast<char>(1 << random.Below(8));
                break;
            case 1:
                s.insert(at, 1, kPunctuation[random.Below(kPunctuation.size())]);
                break;
            case 2:
                s.erase(at, random.Below(16) + 1);
                break;
            case 3: {
                const std::string part = s.substr(at, random.Below(32) + 1);
                s.insert(random.Below(s.size() + 1), part);
                break;
            }
            case 4: {
                const std::string& other = seeds[random.Below(seeds.size())];
                const std::size_t from = random.Below(other.size() + 1);
                s = s.substr(0, at) + other.substr(from, random.Below(64) + 1);
                break;
            }
            default:
                s.resize(at);
                break;
        }
    }
    return s;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const Fuzz::Target* g_target = nullptr;
std::string g_current;

// An escaping exception is a finding like a crash: the input goes where it can be looked at.
[[noreturn]] void Report() {
    const fs::path saved =
        fs::temp_directory_path() / (std::string("velmora-fuzz-failed-") + g_target->name);
    std::ofstream(saved, std::ios::binary) << g_current;
    std::fprintf(stderr, "velmora_fuzz: %s failed on the input saved in %s\n", g_target->name,
                 saved.string().c_str());
    std::abort();
}

void RunOne(const std::string& input) {
    g_current = input;
    try {
        g_target->run(input);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora_fuzz: an exception escaped: %s\n", e.what());
        Report();
    } catch (...) {
        std::fprintf(stderr, "velmora_fuzz: an exception escaped\n");
        Report();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || !(g_target = Fuzz::FindTarget(argv[1]))) {
        std::fprintf(stderr, "usage: velmora_fuzz TARGET CORPUS_DIR MUTATIONS; targets:");
        for (const Fuzz::Target& t : Fuzz::Targets())
            std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    Fuzz::Prepare();
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(argv[2], ec)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "velmora_fuzz: no seed files in %s\n", argv[2]);
        return 2;
    }
    std::vector<std::string> seeds;
    for (const fs::path& file : files) {
        seeds.push_back(ReadAll(file));
        RunOne(seeds.back());
    }
    const long mutations = std::atol(argv[3]);
    Random random;
    // Bounded in time as well, so that a slow machine keeps CI's budget.
    const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    long ran = 0;
    for (; ran < mutations && std::chrono::steady_clock::now() < stop; ++ran)
        RunOne(Mutate(seeds, random));
    std::printf("%s: %zu seeds and %ld mutations, no failure\n", g_target->name, seeds.size(), ran);
    return 0;
}
