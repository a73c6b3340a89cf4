// How the platform layer helps the program end as a Linux program must:
// the signals that ask it to end, the lock on its data folder, the report
// of a folder that cannot be written, a lost display, and the headless
// back end's frame pacing.
#include <gtest/gtest.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/null/null_video.h"
#include "platform/signals.h"
#include "platform/video.h"
#include "platform/win/files.h"
#include "platform/win/window.h"
#include "support/temp_dir.h"

namespace {

// Runs Body in a child process and returns its wait status.
template <class F> int InChild(F Body) {
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t Pid = fork();
  if (Pid == 0) {
    Body();
    std::_Exit(0);
  }
  int St = 0;
  waitpid(Pid, &St, 0);
  return St;
}

std::string ReadText(const std::string &Path) {
  std::ifstream In(Path);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

LRESULT Ignore(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The first of SIGTERM, SIGINT and SIGHUP is a request that the message
// pump turns into one close of the main window, and the process lives on;
// the second signal, of any of the three kinds, ends the process by itself.
TEST(EndSignals, TheFirstIsOneCloseTheSecondEndsTheProcess) {
  const int Signals[] = {SIGTERM, SIGINT, SIGHUP};
  for (int First : Signals)
    for (int Second : Signals) {
      SCOPED_TRACE(std::to_string(First) + " then " + std::to_string(Second));
      const int St = InChild([First, Second] {
        platform::ResetWindowSystem();
        platform::NullVideo Video;
        platform::SetVideoBackend(&Video);
        WNDCLASSA C;
        C.lpfnWndProc = Ignore;
        C.lpszClassName = "T";
        RegisterClassA(&C);
        CreateWindowA("T", "", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        platform::InstallEndSignals();
        if (platform::EndRequested()) std::_Exit(10);
        raise(First);
        if (!platform::EndRequested()) std::_Exit(11);
        int Closes = 0;
        MSG M;
        while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) Closes += M.message == WM_CLOSE;
        if (Closes != 1) std::_Exit(12);
        while (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) Closes += M.message == WM_CLOSE;
        if (Closes != 1) std::_Exit(13); // one signal, one close
        raise(Second);
        std::_Exit(14); // not reached
      });
      ASSERT_TRUE(WIFSIGNALED(St)) << "exit status " << WEXITSTATUS(St);
      EXPECT_EQ(WTERMSIG(St), Second);
    }
}

// A signal before the main window exists waits for it.
TEST(EndSignals, ASignalBeforeTheWindowClosesItOnceItExists) {
  const int St = InChild([] {
    platform::ResetWindowSystem();
    platform::NullVideo Video;
    platform::SetVideoBackend(&Video);
    platform::InstallEndSignals();
    raise(SIGTERM);
    MSG M;
    if (PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE)) std::_Exit(10);
    WNDCLASSA C;
    C.lpfnWndProc = Ignore;
    C.lpszClassName = "T";
    RegisterClassA(&C);
    CreateWindowA("T", "", WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    if (!PeekMessageA(&M, nullptr, 0, 0, PM_REMOVE) || M.message != WM_CLOSE) std::_Exit(11);
  });
  ASSERT_TRUE(WIFEXITED(St));
  EXPECT_EQ(WEXITSTATUS(St), 0);
}

// A second process on a locked folder finds it in use; the lock goes with
// the process that held it, even when it is killed.
TEST(FolderLock, ASecondProcessFindsTheFolderInUseUntilTheFirstDies) {
  testsupport::TempDir Dir;
  int Ready[2], Hold[2];
  ASSERT_EQ(pipe(Ready), 0);
  ASSERT_EQ(pipe(Hold), 0);
  std::fflush(stdout);
  const pid_t First = fork();
  if (First == 0) {
    char C = platform::LockCurrentFolder() == platform::TFolderLock::Taken ? 'T' : 'F';
    if (write(Ready[1], &C, 1) != 1) std::_Exit(2);
    if (read(Hold[0], &C, 1) < 0) std::_Exit(3); // until killed
    std::_Exit(0);
  }
  char C = 0;
  ASSERT_EQ(read(Ready[0], &C, 1), 1);
  EXPECT_EQ(C, 'T');
  EXPECT_EQ(platform::LockCurrentFolder(), platform::TFolderLock::InUse);
  EXPECT_EQ(platform::LockCurrentFolder(), platform::TFolderLock::InUse) << "asking again changes nothing";
  kill(First, SIGKILL);
  int St = 0;
  waitpid(First, &St, 0);
  EXPECT_EQ(platform::LockCurrentFolder(), platform::TFolderLock::Taken);
  EXPECT_EQ(platform::LockCurrentFolder(), platform::TFolderLock::Taken) << "a process takes its own lock again";
  struct stat S;
  EXPECT_EQ(stat(platform::FolderLockName, &S), 0) << "the lock file is in the folder";
  EXPECT_TRUE(platform::FindFiles("*").empty()) << "and not in its listing";
  for (int Fd : {Ready[0], Ready[1], Hold[0], Hold[1]}) close(Fd);
}

// Every failed write is reported with the folder and the system's reason;
// the old file stays.
TEST(Files, AFailedWriteIsReportedWithItsFolder) {
  testsupport::TempDir Dir;
  static std::vector<std::string> Reports;
  Reports.clear();
  platform::SetWriteFailureHandler([](const std::string &Folder, const std::string &Name, int Error) {
    Reports.push_back(Folder + "|" + Name + "|" + std::to_string(Error));
  });
  ASSERT_TRUE(platform::CreateDirectories("MACHINES\\A.CFG"));   // the file is a folder
  ASSERT_TRUE(platform::WriteFileAtomic("MACHINES\\B.CFG", {1})); // its temporary name is a folder
  ASSERT_TRUE(platform::CreateDirectories("MACHINES\\B.CFG.tmp~"));
  EXPECT_FALSE(platform::WriteFileAtomic("MACHINES\\A.CFG", {2}));
  EXPECT_FALSE(platform::WriteFileAtomic("MACHINES\\B.CFG", {2}));
  EXPECT_TRUE(platform::WriteFileAtomic("C.CFG", {3}));
  platform::SetWriteFailureHandler(nullptr);
  const std::string Folder = platform::CurrentDir() + "/MACHINES";
  ASSERT_EQ(Reports.size(), 2u);
  EXPECT_EQ(Reports[0], Folder + "|MACHINES\\A.CFG|" + std::to_string(EISDIR));
  EXPECT_EQ(Reports[1], Folder + "|MACHINES\\B.CFG|" + std::to_string(EISDIR));
  std::vector<uint8_t> B;
  ASSERT_TRUE(platform::ReadFileBytes("MACHINES\\B.CFG", B));
  EXPECT_EQ(B, std::vector<uint8_t>{1});
}

// A lost display: the display is named on standard error, the program's
// handler runs (it may write files), and the process ends with status 1.
TEST(DisplayLost, NamesTheDisplayRunsTheHandlerAndEndsWithStatusOne) {
  testsupport::TempDir Dir;
  const std::string Err = Dir.Path + "/stderr.txt";
  const int St = InChild([&Err] {
    if (!std::freopen(Err.c_str(), "w", stderr)) std::_Exit(9);
    platform::SetDisplayLostHandler([] {
      std::ofstream("saved.txt") << platform::DisplayIsLost();
    });
    platform::DisplayConnectionLost(":57");
  });
  ASSERT_TRUE(WIFEXITED(St));
  EXPECT_EQ(WEXITSTATUS(St), 1);
  EXPECT_EQ(ReadText(Err), "The connection to the display \":57\" was lost; the program ends.\n");
  EXPECT_EQ(ReadText(Dir.Path + "/saved.txt"), "1") << "the handler ran, with the display known to be lost";
}

// The headless back end paces its presents once asked to, as a display
// without its own wait is paced; ZK_FRAME_PACING=off leaves it unpaced.
TEST(NullPacing, PresentsArePacedUnlessPacingIsOff) {
  const char *Saved = std::getenv("ZK_FRAME_PACING");
  const std::string Keep = Saved ? Saved : "";
  struct Case {
    const char *Env;
    bool Paced;
  } Cases[] = {{nullptr, true}, {"on", true}, {"off", false}, {"0", false}};
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Env ? C.Env : "(unset)");
    if (C.Env)
      setenv("ZK_FRAME_PACING", C.Env, 1);
    else
      unsetenv("ZK_FRAME_PACING");
    platform::NullVideo V;
    EXPECT_FALSE(V.Render.Pacer().Pacing()) << "not paced before it is asked to";
    V.PaceFrames();
    EXPECT_EQ(V.Render.Pacer().Pacing(), C.Paced);
    const auto Start = std::chrono::steady_clock::now();
    for (int i = 0; i < 7; ++i) V.Render.Present();
    const double Took = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
    EXPECT_EQ(V.Render.Presents, 7);
    // Seven paced presents span at least six refresh intervals.
    if (C.Paced) {
      EXPECT_GE(Took, 5.5 / 60);
    }
  }
  if (Saved)
    setenv("ZK_FRAME_PACING", Keep.c_str(), 1);
  else
    unsetenv("ZK_FRAME_PACING");
}

} // namespace
