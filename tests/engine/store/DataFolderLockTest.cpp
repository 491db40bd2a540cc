/*
 * Exercises the lock on a data folder inside one temporary folder that every step reuses, so the
 * order of the steps matters: taken and refused, freed and taken again, found with stale content,
 * and last blocked by a FIFO. The pointer Acquire returns is the hold on the folder; a null result
 * comes with its reason in the shared error string.
 */
#include "engine/store/DataFolderLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using Engine::DataFolderLock;

TEST(DataFolderLock, OneHolderAtATimeNamedToTheSecondAndFreedWithTheFirst) {
    const fs::path dir =
        fs::path(testing::TempDir()) / ("velmora-lock-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string error;
    auto first = DataFolderLock::Acquire(dir.string(), error);
    ASSERT_NE(first, nullptr) << error;
    // Both calls come from one process, so the lock must refuse its own process too; a lock owned
    // per process, such as a POSIX fcntl record lock, would let this through.
    EXPECT_EQ(DataFolderLock::Acquire(dir.string(), error), nullptr);
    EXPECT_THAT(error, testing::HasSubstr("another copy of the game (process " +
                                          std::to_string(getpid()) + ") is running"));
    first.reset();
    EXPECT_NE(DataFolderLock::Acquire(dir.string(), error), nullptr) << error;

    // The holder's number replaces a longer one left behind, without its tail.
    {
        std::ofstream(dir / DataFolderLock::kFileName) << "123456789012345\n";
        auto again = DataFolderLock::Acquire(dir.string(), error);
        ASSERT_NE(again, nullptr) << error;
        std::ifstream in(dir / DataFolderLock::kFileName);
        const std::string held((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(held, std::to_string(getpid()) + "\n");
    }

    // Something other than a file under the lock's name is refused at once, not waited on.
    fs::remove(dir / DataFolderLock::kFileName);
    ASSERT_EQ(mkfifo((dir / DataFolderLock::kFileName).c_str(), 0600), 0);
    EXPECT_EQ(DataFolderLock::Acquire(dir.string(), error), nullptr);
    EXPECT_THAT(error, testing::HasSubstr("is not a file"));
    fs::remove_all(dir);
}

}  // namespace
