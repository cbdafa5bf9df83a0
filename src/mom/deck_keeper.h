// The directory --keep-deck names, opened once at the start of a run, and every kept deck and
// output written relative to it: never through a link planted in it, never over a file another
// user left there.
#pragma once

#include <memory>
#include <string>

struct deck_keeper {
    int dir_fd;
    std::string dir;

    deck_keeper(int fd, std::string path) : dir_fd(fd), dir(std::move(path)) { }
    deck_keeper(const deck_keeper&) = delete;
    deck_keeper& operator=(const deck_keeper&) = delete;
    ~deck_keeper();
};

// Opens DIR, made when it is not there. Refuses, with the cause in `error`, a directory that
// cannot be written, or that another user owns or can write to, unless it is sticky (as /tmp is),
// where only files of this user are replaced.
std::shared_ptr<const deck_keeper> deck_keeper_open(const std::string& dir, std::string& error);

// Writes NAME in the directory, replacing a regular file of this user of that name; refuses a
// link or another user's file. Returns the cause, empty when it is written whole.
std::string deck_keeper_write(const deck_keeper& keeper, const std::string& name, const std::string& text);
