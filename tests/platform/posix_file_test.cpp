#include "platform/posix_file.h"
#include "support/files.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

std::atomic<bool> interrupted{false};

void note_interrupt(int)
{
    interrupted = true;
}

// The terminal ends the program on SIGTERM or SIGHUP without restarting the call it
// breaks; a save that waits for a pipe must then give up at once instead of sitting out
// its time limit. The reader here starts reading just after the signal: a save that
// went on waiting would get through.
TEST(PosixFile, ASignalEndsTheWaitForAPipeThatTakesNoMore)
{
    std::string dir = make_temp_dir();
    std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(posix_file_open(fifo.c_str()));
    char filler[4096] = {};
    int filler_fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler_fd, 0);
    while (write(filler_fd, filler, sizeof filler) > 0) { }
    close(filler_fd);

    struct sigaction action {
    }, previous{};
    action.sa_handler = note_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &previous);
    interrupted = false;
    pthread_t saver = pthread_self();
    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        pthread_kill(saver, SIGUSR1);
        while (!interrupted)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        char chunk[4096];
        while (read(reader, chunk, sizeof chunk) > 0) { }
    });

    bool written = posix_file_write_byte('x');
    signaller.join();
    posix_file_abandon();
    sigaction(SIGUSR1, &previous, nullptr);
    close(reader);
    remove_dir(dir);

    EXPECT_TRUE(interrupted);
    EXPECT_FALSE(written) << "the save waited on after the signal";
}

} // namespace
