// Times herd against a yardstick for each kind of work, once both have given the same result.

#include <bouncerherd/types.hpp>
#include <frontdesk/stripe_util.hpp>

#include "yardsticks.hpp"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <array>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {
namespace {

using bouncerherd::types::SojuBouncer;
using bouncerherd::types::SojuBouncerSpec;

void check(bool holds, const char* claim) {
    if (!holds) {
        throw std::runtime_error{std::string{"it is not so that "}.append(claim)};
    }
}

// Prints the usual table, and then the ratio of the median times of each pair.
class Comparisons : public benchmark::ConsoleReporter {
public:
    Comparisons() : ConsoleReporter{OO_None} {}

    // Puts both callables into the library's registry without running either. They run later, in
    // RunSpecifiedBenchmarks, so whatever they capture by reference must live until then. Names
    // must differ from one another, because the medians are kept by name.
    void add(const std::string& name, auto work, const std::string& yardstick_name,
             auto yardstick) {
        enroll(name, work);
        enroll(yardstick_name, yardstick);
        pairs_.emplace_back(name, yardstick_name);
    }

    // The library passes in the single repetitions as well as their mean, median and deviation.
    // Only the median rows get through to the table and the map.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                // This name lacks the suffixes for minimum time and repetitions, so it equals the
                // one given to add.
                medians_[run.run_name.function_name] = run.GetAdjustedCPUTime();
                ConsoleReporter::ReportRuns({run});
            }
        }
    }

    void Finalize() override {
        std::cout << '\n' << std::fixed << std::setprecision(2);
        for (const auto& [name, yardstick] : pairs_) {
            // A filter on the command line may leave out one half of a pair, and operator[] would
            // then put in a zero. Medians of 30 and 40 print 0.75: less than 1 means that the
            // first is faster.
            if (medians_.contains(name) && medians_.contains(yardstick)) {
                std::cout << std::setw(8) << medians_[name] / medians_[yardstick] << "  " << name
                          << " / " << yardstick << '\n';
            }
        }
    }

private:
    static void enroll(const std::string& name, auto work) {
        const auto repeat = [work](benchmark::State& state) {
            for ([[maybe_unused]] const auto step : state) {
                benchmark::DoNotOptimize(work());
            }
        };
        benchmark::RegisterBenchmark(name.c_str(), repeat)->MinTime(0.1)->Repetitions(15);
    }

    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, double> medians_;
};

std::string spec_with_listeners(std::size_t count) {
    SojuBouncerSpec spec{.hostname = "irc.example.org"};
    spec.listeners.resize(count, {.address = ":6697", .tls = true});
    std::string text = herd::json::to_text(spec);
    check(herd::json::read<SojuBouncerSpec>(text) == spec, "the listeners read back");
    return text;
}

void compare_all() {
    Comparisons comparisons;

    // The keys of the document are sorted, as an API server sends them.
    std::string line;
    // Only the first line is read, and good() is also false if the file ends before a newline. So
    // the document must be one line with a newline at its end.
    check(std::getline(std::ifstream{DOCUMENT}, line).good(), "the document can be loaded");
    const simdjson::padded_string text{line};
    simdjson::ondemand::parser parser;
    const auto read = [&] { return herd::json::read<SojuBouncer>(text); };
    const auto read_yardstick = [&] { return read_with_simdjson(parser, text); };
    check(read() == read_yardstick(), "both read the same records");
    comparisons.add("read", read, "simdjson", read_yardstick);

    const SojuBouncer bouncer = read().value();
    std::string buffer;
    rapidjson::StringBuffer yardstick_buffer;
    const auto write = [&] {
        // Clearing keeps the memory, so the timed rounds do not pay for growing the buffer. The
        // view that write returns holds only until the next call.
        buffer.clear();
        herd::json::TextSink sink{buffer};
        return bouncer.to_json(sink) ? std::string_view{buffer} : "";
    };
    const auto write_yardstick = [&] {
        yardstick_buffer.Clear();
        write_with_rapidjson(bouncer, yardstick_buffer);
        return std::string_view{yardstick_buffer.GetString(), yardstick_buffer.GetSize()};
    };
    check(write() == write_yardstick(), "both write the same text");
    comparisons.add("write", write, "rapidjson", write_yardstick);

    const std::string body(1 << 20, 'x');
    // The signature belongs to this body and key, so changing either calls for a new one, or the
    // check below ends the run.
    const auto verify = [&] {
        return frontdesk::stripe_util::verify_webhook_signature(
            body, "t=1,v1=751a79fcfb0baab978ef92887b7287c76069c610752bc530539731f1e3d41f57",
            "whsec_x");
    };
    // A Stripe signature is an HMAC-SHA256, which has to hash the whole body. One plain digest of
    // the same bytes is therefore the least that verifying can cost.
    const auto digest = [&] {
        std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
        return EVP_Digest(body.data(), body.size(), out.data(), nullptr, EVP_sha256(), nullptr);
    };
    check(verify() && digest() == 1, "the body verifies and has a digest");
    comparisons.add("verify", verify, "sha256", digest);

    // Linear time is a ratio of at most about 1000.
    const std::string many = spec_with_listeners(10'000);
    // The two texts differ only in their listeners, 1000 times as many in one. A step that took
    // quadratic time would push the ratio towards 1,000,000.
    const std::string few = spec_with_listeners(10);
    comparisons.add(
        "10000_listeners", [&] { return herd::json::read<SojuBouncerSpec>(many); },  //
        "10_listeners", [&] { return herd::json::read<SojuBouncerSpec>(few); });

    benchmark::RunSpecifiedBenchmarks(&comparisons);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Otherwise glibc hands a large result back to the kernel after every read, and what gets
    // timed is page faults.
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    // The top of the heap is given back only once more than 64 MiB of it is free. Both settings
    // must come before the first benchmark.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    try {
        benchmark::Initialize(&argc, argv);
        bench::compare_all();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "bench: " << error.what() << '\n';
        return 1;
    }
}
