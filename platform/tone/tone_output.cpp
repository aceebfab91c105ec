#include "platform/tone/tone_output.h"

#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <linux/input.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <mutex>
#include <thread>

#include "platform/shared_library.h"

namespace zor::platform::tone {

void FillSquareWave(unsigned hz, unsigned sampleRate, std::uint64_t firstSample,
                    std::span<std::int16_t> out, std::int16_t amplitude) {
  if (hz == 0 || sampleRate == 0 || 2ull * hz > sampleRate) {
    for (auto& s : out) s = 0;
    return;
  }
  // Every second holds a whole number of periods, so the position within the
  // current second decides the half period; no overflow on long runs.
  std::uint64_t inSecond = firstSample % sampleRate;
  for (auto& s : out) {
    const std::uint64_t half = inSecond * 2ull * hz / sampleRate;
    s = (half % 2 == 0) ? amplitude : static_cast<std::int16_t>(-amplitude);
    if (++inSecond == sampleRate) inSecond = 0;
  }
}

std::vector<std::int16_t> SquareWave(unsigned hz, unsigned sampleRate, std::size_t count,
                                     std::int16_t amplitude) {
  std::vector<std::int16_t> samples(count);
  FillSquareWave(hz, sampleRate, 0, samples, amplitude);
  return samples;
}

namespace {

constexpr unsigned kSampleRate = 48000;
constexpr unsigned kLatencyUs = 30000;     // what ALSA may hold buffered
constexpr std::size_t kChunkFrames = 240;  // 5 ms per write

void QuietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// The part of ALSA the player uses, opened when the first tone needs it.
struct AlsaFunctions {
  decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_set_params) setParams = nullptr;
  decltype(&snd_pcm_nonblock) nonblock = nullptr;
  decltype(&snd_pcm_writei) writei = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;
  decltype(&snd_pcm_drop) drop = nullptr;
  decltype(&snd_pcm_prepare) prepare = nullptr;
  decltype(&snd_pcm_close) close = nullptr;
};

// nullptr when the library or one of its functions is missing.
const AlsaFunctions* Alsa() {
  static const AlsaFunctions* const loaded = [] () -> const AlsaFunctions* {
    static SharedLibrary library(kAlsaSoname);
    static AlsaFunctions f;
    const bool ok = library.Bind(f.setErrorHandler, "snd_lib_error_set_handler") &&
                    library.Bind(f.open, "snd_pcm_open") && library.Bind(f.setParams, "snd_pcm_set_params") &&
                    library.Bind(f.nonblock, "snd_pcm_nonblock") && library.Bind(f.writei, "snd_pcm_writei") &&
                    library.Bind(f.recover, "snd_pcm_recover") && library.Bind(f.drop, "snd_pcm_drop") &&
                    library.Bind(f.prepare, "snd_pcm_prepare") && library.Bind(f.close, "snd_pcm_close");
    return ok ? &f : nullptr;
  }();
  return loaded;
}

// Plays the square wave from its own thread, so the program never waits on
// the sound system, not even while the device is being opened.
class AlsaPlayer {
 public:
  void SetHz(unsigned hz) {
    {
      std::lock_guard lock(mutex_);
      if (failed_) return;
      wantedHz_ = hz;
      if (!running_ && hz != 0) StartThread();
    }
    wake_.notify_all();
  }

  // Stops the player thread. False if it did not end within the limit (a
  // sound server that hangs): the caller must then leave this object alone.
  bool Shutdown(std::chrono::milliseconds limit = std::chrono::hours(1)) {
    std::unique_lock lock(mutex_);
    quit_ = true;
    wantedHz_ = 0;
    wake_.notify_all();
    if (!done_.wait_for(lock, limit, [this] { return !running_; })) {
      thread_.detach();
      return false;
    }
    lock.unlock();
    if (thread_.joinable()) thread_.join();
    lock.lock();
    quit_ = false;
    failed_ = false;
    return true;
  }

  void SetDeviceName(std::string name) {
    std::lock_guard lock(mutex_);
    deviceName_ = std::move(name);
  }

  bool Failed() {
    std::lock_guard lock(mutex_);
    return failed_;
  }

  std::uint64_t framesWritten() const { return framesWritten_.load(); }
  unsigned playingHz() const { return playingHz_.load(); }

 private:
  void StartThread() {
    if (thread_.joinable()) thread_.join();  // one that ended after a failure
    running_ = true;
    // Signals belong to the main thread, whose handlers restore the terminal.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    thread_ = std::thread([this] { Run(); });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
  }

  snd_pcm_t* Open() {
    const AlsaFunctions* alsa = Alsa();
    if (alsa == nullptr) return nullptr;
    alsa->setErrorHandler(QuietAlsaErrors);
    std::string name;
    {
      std::lock_guard lock(mutex_);
      name = deviceName_;
    }
    snd_pcm_t* pcm = nullptr;
    if (alsa->open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return nullptr;
    if (alsa->setParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kSampleRate, 1,
                        kLatencyUs) < 0 ||
        alsa->nonblock(pcm, 0) < 0) {
      alsa->close(pcm);
      return nullptr;
    }
    return pcm;
  }

  void Run() {
    snd_pcm_t* pcm = nullptr;
    std::array<std::int16_t, kChunkFrames> chunk{};
    std::uint64_t position = 0;
    for (;;) {
      unsigned hz = 0;
      {
        std::unique_lock lock(mutex_);
        if (wantedHz_ == 0 && pcm != nullptr && playingHz_.load() != 0) {
          lock.unlock();
          Alsa()->drop(pcm);  // cut what is still buffered
          Alsa()->prepare(pcm);
          playingHz_ = 0;
          lock.lock();
        }
        wake_.wait(lock, [this] { return quit_ || wantedHz_ != 0; });
        if (quit_) break;
        hz = wantedHz_;
      }
      if (pcm == nullptr) {
        pcm = Open();
        if (pcm == nullptr) {
          std::lock_guard lock(mutex_);
          failed_ = true;
          wantedHz_ = 0;
          break;
        }
      }
      if (playingHz_.load() == 0) {
        position = 0;
        started_ = std::chrono::steady_clock::now();
        startFrames_ = 0;
      }
      playingHz_ = hz;
      FillSquareWave(hz, kSampleRate, position, chunk);
      snd_pcm_sframes_t n = Alsa()->writei(pcm, chunk.data(), chunk.size());
      if (n < 0) n = Alsa()->recover(pcm, static_cast<int>(n), 1);
      if (n < 0) {
        // The device went away: stay silent from now on.
        std::lock_guard lock(mutex_);
        failed_ = true;
        wantedHz_ = 0;
        break;
      }
      if (n > 0) {
        position += static_cast<std::uint64_t>(n);
        startFrames_ += static_cast<std::uint64_t>(n);
        framesWritten_ += static_cast<std::uint64_t>(n);
      }
      Pace();
    }
    if (pcm != nullptr) {
      Alsa()->drop(pcm);
      Alsa()->close(pcm);
    }
    playingHz_ = 0;
    std::lock_guard lock(mutex_);
    running_ = false;
    done_.notify_all();
  }

  // A device that takes samples faster than it plays them (a null sink, some
  // plugins) must not turn this thread into a busy loop.
  void Pace() {
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    const std::uint64_t played = static_cast<std::uint64_t>(us) * kSampleRate / 1000000u;
    const std::uint64_t ahead = kSampleRate * kLatencyUs / 1000000u;
    if (startFrames_ > played + ahead) {
      const std::uint64_t excess = startFrames_ - played - ahead;
      std::this_thread::sleep_for(std::chrono::microseconds(excess * 1000000u / kSampleRate));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  bool running_ = false;
  std::thread thread_;
  std::string deviceName_ = "default";
  unsigned wantedHz_ = 0;
  bool quit_ = false;
  bool failed_ = false;
  std::atomic<unsigned> playingHz_{0};
  std::atomic<std::uint64_t> framesWritten_{0};
  std::chrono::steady_clock::time_point started_{};
  std::uint64_t startFrames_ = 0;
};

struct State {
  std::mutex mutex;
  ToneDevice device = ToneDevice::kUnknown;
  std::string speakerPath = "/dev/input/by-path/platform-pcspkr-event-spkr";
  AlsaPlayer* alsa = new AlsaPlayer;

  // The program's end must not wait on a sound server that hangs; then the
  // player is left to the process exit.
  ~State() {
    if (alsa->Shutdown(std::chrono::milliseconds(200))) delete alsa;
  }
};

State& TheState() {
  static State state;
  return state;
}

// Kept outside State so that the signal handler needs no lock.
std::atomic<int> speakerFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void WriteSpeaker(int fd, unsigned hz) {
  input_event ev{};
  ev.type = EV_SND;
  ev.code = SND_TONE;
  ev.value = static_cast<std::int32_t>(hz);
  // A full or failing device just means no tone.
  [[maybe_unused]] const ssize_t n = write(fd, &ev, sizeof ev);
}

void ChooseDevice(State& s) {
  if (s.device != ToneDevice::kUnknown) return;
  if (!s.speakerPath.empty()) {
    const int fd = open(s.speakerPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      speakerFd = fd;
      s.device = ToneDevice::kSpeaker;
      return;
    }
  }
  s.device = ToneDevice::kAlsa;
}

}  // namespace

void ToneStart(unsigned hz) {
  if (hz == 0) {
    ToneStop();
    return;
  }
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  ChooseDevice(s);
  switch (s.device) {
    case ToneDevice::kSpeaker:
      WriteSpeaker(speakerFd, hz > 32767 ? 32767 : hz);
      break;
    case ToneDevice::kAlsa:
      if (s.alsa->Failed()) {
        s.device = ToneDevice::kSilent;
        break;
      }
      s.alsa->SetHz(hz);
      break;
    default:
      break;
  }
}

void ToneStop() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  switch (s.device) {
    case ToneDevice::kSpeaker:
      WriteSpeaker(speakerFd, 0);
      break;
    case ToneDevice::kAlsa:
      s.alsa->SetHz(0);
      if (s.alsa->Failed()) s.device = ToneDevice::kSilent;
      break;
    default:
      break;
  }
}

void ToneStopFromSignal() {
  const int fd = speakerFd.load();
  if (fd >= 0) WriteSpeaker(fd, 0);
}

ToneDevice CurrentToneDevice() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  if (s.device == ToneDevice::kAlsa && s.alsa->Failed()) s.device = ToneDevice::kSilent;
  return s.device;
}

namespace testing {

void UseDevices(const std::string& speakerPath, const std::string& alsaName) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  s.alsa->Shutdown();
  s.alsa->SetDeviceName(alsaName);
  const int fd = speakerFd.exchange(-1);
  if (fd >= 0) close(fd);
  s.speakerPath = speakerPath;
  s.device = ToneDevice::kUnknown;
}

ToneDevice CurrentDevice() { return CurrentToneDevice(); }

bool AlsaLibraryLoads() { return Alsa() != nullptr; }

std::uint64_t AlsaFramesWritten() { return TheState().alsa->framesWritten(); }
unsigned AlsaPlayingHz() { return TheState().alsa->playingHz(); }

}  // namespace testing

}  // namespace zor::platform::tone
