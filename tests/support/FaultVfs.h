#pragma once

#include <string>

// An SQLite virtual file system over the default one that counts the calls a store makes and fails
// one of them on request, the way a disk does: the Nth open, write or sync fails once; from the Nth
// write on the disk is full (a write that grows a file fails with SQLITE_FULL, shared memory cannot
// be made) until FreeDisk(); or the Nth write cuts the file it goes to in half and the disk is
// dead from then on (every write, sync, truncate and delete fails and changes nothing), which is
// what a killed process leaves behind. Syncs are counted but not passed on: durability against
// power loss is not what these tests look at, and it keeps them fast.
//
// Install() makes it the default VFS of every connection opened afterwards. Main thread only.
class FaultVfs {
 public:
  enum class Kind { Open, Write, Sync, Full, Cut };

  static void Install();
  static void Uninstall();

  // Counters to zero, nothing armed, the disk healthy.
  static void Reset();
  // The nth (1-based) call of the kind's operation (opens for Open, syncs for Sync, writes for the
  // others) is where the fault strikes.
  static void Arm(Kind kind, long nth);
  static void FreeDisk();
  // The disk is full from now on (until FreeDisk): for a launch on a full disk.
  static void FillDisk();
  // Nothing may be written from now on, nor any file opened for writing: a read-only folder.
  static void SetReadOnly(bool on);

  static long Opens();
  static long Writes();
  static long Syncs();
  static bool Struck();  // the armed fault happened
  static bool Dead();    // a Cut struck

  static const char* Name(Kind kind);
};
