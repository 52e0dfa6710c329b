#pragma once
// One program per folder: a claim on the working directory, held from the start to the
// end of the process, and what a second start needs to know about the holder.
#include <string>

#include <windows.h>

namespace qs::win {

class FolderClaim {
public:
    // Claims the working directory for this process under `program`'s name, or finds it
    // held by a process of that name that still runs, or one this process may not open
    // (claim_verdict). The folder is named by its identity, so that every path to it meets
    // the same claim, or by its path when it cannot be opened. A claim left by a process
    // that was killed counts as free. When the claim cannot be made at all, it counts as
    // taken by this process: a broken claim never keeps the player from the game.
    explicit FolderClaim(const wchar_t* program);
    ~FolderClaim();
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;

    // True when this process holds the claim.
    bool ours() const { return ours_; }
    // The holder's process id, and that of the game it started; 0 when not (yet) known.
    DWORD holder_process_id() const;
    DWORD game_process_id() const;
    // Tells later starts which process holds the folder; only the holder writes, and only
    // the first call does anything. Called before the holder shows anything and after it
    // has started something: a later start in the moment before finds no window of the
    // holder's to bring forward either way, and the game's start does not wait for it.
    void announce();
    // Tells later starts which process is the game (announcing the holder first).
    void publish_game(DWORD process_id);

private:
    struct Record;
    void open_record();
    std::wstring record_name_;
    HANDLE mutex_ = nullptr;
    HANDLE mapping_ = nullptr;
    Record* record_ = nullptr;
    bool ours_ = true;
    bool held_ = false;  // this process owns the mutex
};

// The folder's path as Windows compares paths: full, in its long form, upper-cased with the
// OS's own case mapping. Empty when the working directory cannot be read. The claim's key
// for a folder that cannot be opened.
std::wstring working_directory_key();

}  // namespace qs::win
