// Copies of the game that save one table at the same moment, for the tests of
// the lock: copy N enters the score 100 + N as "CN", so that whoever saves
// first, the table ends with the ten best of them, best first.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "vorlek/score_store.h"

namespace vorlek::testing {

// Forks copies processes that all enter their scores into table, read over
// base, when a pipe closes; before(copy), run in the copy first, may make it
// another user and says false when it cannot. Gives how many saved. A copy
// that fails for another reason than a score the others pushed out of the ten
// best fails the test, and says its reason on standard error.
inline int SaveAtOnce(const std::filesystem::path& table, const ScoreRows& base, int copies,
                      const std::function<bool(int copy)>& before = {}) {
    int start[2];
    if (::pipe(start) != 0) {
        ADD_FAILURE() << "no pipe";
        return 0;
    }
    std::vector<pid_t> children;
    for (int copy = 0; copy < copies; ++copy) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(start[1]);
            if (before && !before(copy)) ::_exit(3);
            char byte;
            if (::read(start[0], &byte, 1) != 0) ::_exit(3);  // all start together when the pipe closes
            const auto score = static_cast<std::int16_t>(100 + copy);
            const Result<ScoreRows> outcome =
                SaveEntry(table, base, {"C" + std::to_string(copy), std::to_string(score)}, score);
            if (outcome) ::_exit(0);
            // A low score that ten higher ones have pushed out is no fault of the lock.
            if (outcome.Reason().find("no longer makes the ten best") != std::string::npos) ::_exit(1);
            std::fprintf(stderr, "copy %d: %s\n", copy, outcome.Reason().c_str());
            ::_exit(2);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    int saved = 0;
    for (const pid_t child : children) {
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        if (!WIFEXITED(status)) continue;
        EXPECT_NE(WEXITSTATUS(status), 2) << "a save failed for another reason than its score";
        EXPECT_NE(WEXITSTATUS(status), 3);
        if (WEXITSTATUS(status) == 0) ++saved;
    }
    return saved;
}

// The table holds the ten best of the copies' scores, best first.
inline void ExpectTenBest(const std::filesystem::path& table, const ScoreRows& base, int copies) {
    const Result<Loaded> loaded = LoadScores(table, base);
    ASSERT_TRUE(loaded) << loaded.Reason();
    for (int r = 0; r < kPlaces; ++r) {
        const int copy = copies - 1 - r;
        EXPECT_EQ(loaded->rows[static_cast<std::size_t>(r)],
                  (ScoreRow{"C" + std::to_string(copy), std::to_string(100 + copy)}))
            << "place " << r + 1 << " of\n"
            << ReadFile(table);
    }
}

}  // namespace vorlek::testing
