// The settings store from four threads at once through the embedded runtime: each thread's
// accessor calls and decodes are whole steps, so no thread ever reads a mixture of two values.
// Run under ThreadSanitizer by make test-thread, which also reports any access the store's lock
// leaves unguarded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <morv/runtime.h>

namespace {

using morv::Value;

constexpr int thread_count = 4;
constexpr int rounds = 2000;

// Runs body(thread, round) on every thread for every round; gives the first mixture each thread
// reported, so that the checks are made on this thread.
template <typename Body>
std::vector<std::string> on_every_thread(Body body) {
    std::vector<std::string> mixtures(thread_count);
    std::vector<std::thread> running;
    for (int t = 0; t < thread_count; ++t)
        running.emplace_back([&, t] {
            std::string &mixture = mixtures[static_cast<size_t>(t)];
            for (int round = 0; round < rounds && mixture.empty(); ++round)
                mixture = body(t, round);
        });
    for (std::thread &thread : running) thread.join();
    return mixtures;
}

// One of the values that the threads store, all of one letter, or the value at load.
bool whole(std::string_view text, size_t width, std::string_view at_load) {
    return text == at_load ||
           (text.size() == width && text[0] >= 'A' && text[0] < 'A' + thread_count &&
            std::all_of(text.begin(), text.end(), [&](char c) { return c == text[0]; }));
}

TEST(Threads, EachReadAndReplaceIsWhole) {
    const std::vector<std::string> mixtures = on_every_thread([](int t, int round) {
        const auto letter = static_cast<char>('A' + t);
        const Value colours = Value::character(std::string(15, letter));
        const Value name = Value::character(std::string(8, letter));
        const std::string_view blank_colours = "   /   ,   /   ", blank_name = "        ";
        for (const std::string &text : {std::string(morv::call("ZCDEFAULT", {colours}).text()),
                                        std::string(morv::call("ZCDEFAULT").text())})
            if (!whole(text, 15, blank_colours)) return "ZCDEFAULT read " + text;
        for (const std::string &text : {std::string(morv::call("ZCURPROC", {name}).text()),
                                        std::string(morv::call("ZAPPNAME", {name}).text())})
            if (!whole(text, 8, blank_name)) return "a name read " + text;
        // Each thread counts up in its own residue: what it reads is some thread's number.
        const double previous =
            morv::call("ZLASTGET", {Value::numeric(round * thread_count + t)}).number();
        if (previous < 0 || previous >= rounds * thread_count) return std::string("ZLASTGET");
        return std::string();
    });
    for (int t = 0; t < thread_count; ++t)
        EXPECT_EQ(mixtures[static_cast<size_t>(t)], "") << "thread " << t;
}

TEST(Threads, EachDecodeIsWhole) {
    morv::call("ZISCOLOR", {Value::logical(true)});
    const std::string codes[thread_count] = {"4>3>10Y", "1234567", "PA1234Y", "?0?0?0N"};
    // What each code leaves alone: its reverse colour string and attribute.
    std::vector<std::string> reverse, stored;
    std::vector<double> attribute;
    for (const std::string &code : codes) {
        Value variable = Value::character(code);
        morv::call("ZCOLSTRING", {morv::ref(variable)});
        stored.emplace_back(morv::call("ZCOLSTRING").text());
        reverse.emplace_back(morv::call("ZCREVERSE").text());
        attribute.push_back(morv::call("ZAREVERSE").number());
    }
    const auto known = [](const auto &values, const auto &value) {
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    const std::vector<std::string> mixtures = on_every_thread([&](int t, int) {
        Value code = Value::character(codes[t]);
        const std::string previous(morv::call("ZCOLSTRING", {morv::ref(code)}).text());
        if (!known(stored, previous)) return "ZCOLSTRING returned " + previous;
        const std::string reversed(morv::call("ZCREVERSE").text());
        if (!known(reverse, reversed)) return "ZCREVERSE read " + reversed;
        if (!known(attribute, morv::call("ZAREVERSE").number())) return std::string("ZAREVERSE");
        return std::string();
    });
    for (int t = 0; t < thread_count; ++t)
        EXPECT_EQ(mixtures[static_cast<size_t>(t)], "") << "thread " << t;
}

}  // namespace
