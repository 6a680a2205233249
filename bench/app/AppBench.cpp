// The whole program as a player starts it, on each display back end: the
// CPU the still splash takes, the time from the process's start to the
// first frame that shows the intro, and the memory it takes over a minute.
//
// The program is started as a child process with PresentProbe preloaded,
// which reports each presented frame and the first one with anything drawn
// on it. The GPU back end runs where the window has an OpenGL renderer; the
// native one is chosen by giving the window SDL's software renderer, on
// which the GPU layer declines to start.
//
// The "NativeWay" benchmarks compare the ways the native display list's
// picture can reach the window (see WAYS below), while the splash changes
// and once it is still, three runs each; run them with
// --benchmark_enable_random_interleaving=true so that their repetitions
// alternate. (A build from before the window surface way ignores the
// presentation switch: there "surface" is the texture on the OpenGL
// renderer and "surface_software" the program's old native default.)
//
// TOL_BENCH_APP names the program (the build's own by default). With
// TOL_BENCH_BEFORE naming another build of it, each figure is measured on
// both, alternately, and the counters give their ratio (after / before).
// The "x11" variants start their own Xvfb server. TOL_BENCH_RSS_SECONDS
// shortens the memory watch (60 s by default).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The descriptor the probe writes to in the program.
constexpr int PROBE_FD = 100;

double nowNs() { return double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count()); }

void sleepMs(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

enum class Backend { Gpu, Native };
enum class Video { Offscreen, X11 };

// One Xvfb server for the run's x11 variants.
class Xvfb {
public:
    static const std::string& display() { return server().display_; }
    static pid_t pid() { return server().pid_; }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    static Xvfb& server() {
        static Xvfb s;
        return s;
    }
    Xvfb() {
        for (int n = 140; n < 200 && pid_ <= 0; ++n) {
            if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) continue;
            std::string d = ":" + std::to_string(n);
            std::vector<std::string> args = {"Xvfb", d, "-screen", "0", "1280x1200x24", "-nolisten", "tcp"};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            pid_t pid = 0;
            if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) return;
            for (int i = 0; i < 50; ++i) {
                sleepMs(100);
                if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) {
                    pid_ = pid;
                    display_ = d;
                    return;
                }
            }
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t pid_ = 0;
    std::string display_;
};

// The program running, with what the probe reported.
class Run {
public:
    Run(const std::string& program, Backend backend, Video video, const std::vector<std::string>& extra = {}) {
        // The server first: it must not inherit the probe's pipe.
        const std::string display = video == Video::X11 ? Xvfb::display() : std::string();
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        data_ = "/tmp/tol-bench-" + std::to_string(getpid()) + "-" + std::to_string(serial()++);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string s = *e;
            for (const char* drop : {"SDL_VIDEODRIVER=", "SDL_RENDER_DRIVER=", "SDL_FRAMEBUFFER_ACCELERATION=",
                                     "DISPLAY=", "LD_PRELOAD=", "TOL_PROBE_", "TOL_NATIVE_PRESENT=",
                                     "XDG_DATA_HOME="})
                if (s.rfind(drop, 0) == 0) s.clear();
            if (!s.empty()) env.push_back(s);
        }
        env.push_back("TOL_PROBE_FD=" + std::to_string(PROBE_FD));
        env.push_back("LD_PRELOAD=" + std::string(TOL_PROBE_LIBRARY));
        env.push_back("XDG_DATA_HOME=" + data_);
        env.push_back("SDL_AUDIODRIVER=dummy");
        if (video == Video::X11) {
            env.push_back("SDL_VIDEODRIVER=x11");
            env.push_back("DISPLAY=" + display);
        } else {
            env.push_back("SDL_VIDEODRIVER=offscreen");
        }
        if (backend == Backend::Native && extra.empty()) env.push_back("SDL_RENDER_DRIVER=software");
        env.insert(env.end(), extra.begin(), extra.end());
        std::vector<char*> envp;
        for (auto& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string arg0 = program;
        char* argv[] = {arg0.data(), nullptr};
        // The program's own traces would only clutter the figures.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&quiet, fds[1], PROBE_FD);
        start_ns_ = nowNs();
        if (posix_spawn(&pid_, program.c_str(), &quiet, nullptr, argv, envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&quiet);
        close(fds[1]);
        reader_ = std::thread([this, fd = fds[0]] { read(fd); });
    }
    ~Run() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) sleepMs(20);
            if (waitpid(pid_, nullptr, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (reader_.joinable()) reader_.join();
        std::system(("rm -rf '" + data_ + "'").c_str());
    }

    bool started() const { return pid_ > 0; }
    // Milliseconds from the spawn to the first drawn frame; negative until
    // it came, or when it does not come within `timeoutMs`.
    double firstFrameMs(double timeoutMs) {
        for (double waited = 0; waited < timeoutMs; waited += 2) {
            if (first_ns_.load() > 0) return (first_ns_.load() - start_ns_) / 1e6;
            sleepMs(2);
        }
        return -1;
    }
    int presents() const { return presents_.load(); }
    // When each frame was presented, in nanoseconds of our clock.
    std::vector<double> presentTimes() {
        std::lock_guard<std::mutex> hold(times_lock_);
        return times_;
    }
    double startNs() const { return start_ns_; }
    // Seconds of CPU the process has used.
    double cpuSeconds() const { return cpuSecondsOf(pid_); }
    static double cpuSecondsOf(pid_t pid) {
        std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
        std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const size_t close = s.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream rest(s.substr(close + 2));
        std::string field;
        double utime = 0, stime = 0;
        // Fields 3.. follow the name; utime and stime are fields 14 and 15.
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::atof(field.c_str());
            if (i == 15) stime = std::atof(field.c_str());
        }
        return (utime + stime) / double(sysconf(_SC_CLK_TCK));
    }
    // A line of /proc/<pid>/status in kB ("VmRSS", "VmHWM").
    double statusKb(const char* key) const {
        std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        const std::string k = std::string(key) + ":";
        while (std::getline(f, line))
            if (line.rfind(k, 0) == 0) return std::atof(line.c_str() + k.size());
        return 0;
    }

private:
    static int& serial() {
        static int n = 0;
        return n;
    }
    void read(int fd) {
        std::string pending;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            pending.append(buf, size_t(n));
            size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (line.size() < 3) continue;
                if (line[0] == 'P') {
                    std::lock_guard<std::mutex> hold(times_lock_);
                    times_.push_back(std::atof(line.c_str() + 2));
                    ++presents_;
                }
                // The probe's clock is the same monotonic clock as ours.
                if (line[0] == 'F' && first_ns_.load() == 0) first_ns_.store(std::atof(line.c_str() + 2));
            }
        }
        close(fd);
    }

    pid_t pid_ = 0;
    double start_ns_ = 0;
    std::atomic<double> first_ns_{0};
    std::atomic<int> presents_{0};
    std::mutex times_lock_;
    std::vector<double> times_;
    std::thread reader_;
    std::string data_;
};

std::vector<std::string> programs() {
    std::vector<std::string> list = {envOr("TOL_BENCH_APP", TOL_APP_PROGRAM)};
    const std::string before = envOr("TOL_BENCH_BEFORE", "");
    if (!before.empty()) list.push_back(before);
    return list;
}

// Sets "<name>" (the program measured) and, with a build to compare with,
// "<name>_before" and "<name>_ratio".
void report(benchmark::State& state, const std::string& name, const std::vector<double>& values) {
    state.counters[name] = values[0];
    if (values.size() > 1) {
        state.counters[name + "_before"] = values[1];
        state.counters[name + "_ratio"] = values[1] != 0 ? values[0] / values[1] : 0;
    }
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The splash, once still: the share of one core used over five seconds,
// and the frames presented per second meanwhile.
void stillSplash(benchmark::State& state, Backend backend, Video video) {
    const auto list = programs();
    std::vector<double> cpu(list.size()), fps(list.size());
    for (auto _ : state) {
        for (size_t i = 0; i < list.size(); ++i) {
            Run run(list[i], backend, video);
            if (!run.started() || run.firstFrameMs(20000) < 0) {
                state.SkipWithError("the program showed no frame");
                return;
            }
            sleepMs(3000);
            const double c0 = run.cpuSeconds();
            const int p0 = run.presents();
            const double t0 = nowNs();
            sleepMs(5000);
            const double seconds = (nowNs() - t0) / 1e9;
            cpu[i] = (run.cpuSeconds() - c0) / seconds * 100;
            fps[i] = (run.presents() - p0) / seconds;
        }
    }
    report(state, "cpu_percent", cpu);
    report(state, "presents_per_s", fps);
}

// From the spawn to the first frame with the intro on it; the median of
// five starts.
void firstFrame(benchmark::State& state, Backend backend) {
    const auto list = programs();
    std::vector<std::vector<double>> times(list.size());
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            for (size_t i = 0; i < list.size(); ++i) {
                Run run(list[i], backend, Video::Offscreen);
                const double ms = run.started() ? run.firstFrameMs(20000) : -1;
                if (ms < 0) {
                    state.SkipWithError("the program showed no frame");
                    return;
                }
                times[i].push_back(ms);
            }
        }
    }
    std::vector<double> ms;
    for (auto& t : times) ms.push_back(median(t));
    report(state, "first_frame_ms", ms);
}

// The resident memory over the watch: its peak, and what it has settled at
// by the end, in MiB. The programs run side by side.
void memory(benchmark::State& state, Backend backend) {
    const auto list = programs();
    const double seconds = std::atof(envOr("TOL_BENCH_RSS_SECONDS", "60").c_str());
    std::vector<double> peak(list.size()), settled(list.size());
    for (auto _ : state) {
        std::vector<std::unique_ptr<Run>> runs;
        for (const auto& p : list) runs.push_back(std::make_unique<Run>(p, backend, Video::Offscreen));
        sleepMs(seconds * 1000);
        for (size_t i = 0; i < runs.size(); ++i) {
            peak[i] = runs[i]->statusKb("VmHWM") / 1024;
            settled[i] = runs[i]->statusKb("VmRSS") / 1024;
        }
    }
    report(state, "peak_mib", peak);
    report(state, "settled_mib", settled);
}

// The ways the native display list's picture can reach the window; the
// window's renderer is the OpenGL one where the GPU layer is made to
// decline it, SDL's software renderer where SDL_RENDER_DRIVER asks for it.
struct Way {
    const char* name;
    std::vector<std::string> env;
};
const Way WAYS[] = {
    // The window surface, with SDL's framebuffer acceleration off (the
    // program's default), beside the window's idle OpenGL renderer.
    {"surface", {"TOL_PROBE_NO_GPU=1"}},
    // The same beside SDL's idle software renderer.
    {"surface_software", {"SDL_RENDER_DRIVER=software"}},
    // The window surface, which SDL presents through an OpenGL texture of
    // its own (an accelerated framebuffer).
    {"surface_gl_framebuffer", {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=opengl"}},
    // A streaming texture on SDL's software renderer, over the plain window
    // surface.
    {"texture_software", {"SDL_RENDER_DRIVER=software", "TOL_NATIVE_PRESENT=renderer"}},
    // The same with the surface under it presented through OpenGL, as SDL
    // does when left to itself.
    {"texture_software_gl_framebuffer",
     {"SDL_RENDER_DRIVER=software", "TOL_NATIVE_PRESENT=renderer", "SDL_FRAMEBUFFER_ACCELERATION=1"}},
    // A streaming texture on the window's OpenGL renderer.
    {"texture_opengl", {"TOL_PROBE_NO_GPU=1", "TOL_NATIVE_PRESENT=renderer"}},
};

// The program on the native display list, shown one way: from the first
// frame until the splash has been still for a second (the intro's loading
// bar filling), the CPU share, the CPU per presented frame (the display
// server's too under Xvfb) and the frame intervals; then the CPU share
// once still, over five seconds; the start to the first frame; the memory
// at the end. Empty when the program showed no frame.
std::vector<std::pair<std::string, double>> wayFigures(const std::string& program, const Way& way, Video video) {
    Run run(program, Backend::Native, video, way.env);
    const double first = run.started() ? run.firstFrameMs(20000) : -1;
    if (first < 0) return {};
    const pid_t server = video == Video::X11 ? Xvfb::pid() : 0;
    auto serverCpu = [server] { return server > 0 ? Run::cpuSecondsOf(server) : 0.0; };
    const double c0 = run.cpuSeconds(), s0 = serverCpu(), t0 = nowNs();
    const int p0 = run.presents();
    // Sampled until the presents have stopped for a second; the phase ends
    // at the sample that saw the last one.
    double c1 = c0, s1 = s0, t1 = t0;
    int p1 = p0;
    for (double quiet = 0; quiet < 1000 && (nowNs() - t0) < 30e9; quiet += 10) {
        sleepMs(10);
        const int p = run.presents();
        if (p == p1) continue;
        quiet = 0;
        p1 = p;
        c1 = run.cpuSeconds();
        s1 = serverCpu();
        t1 = nowNs();
    }
    const double seconds = (t1 - t0) / 1e9;
    const int frames = p1 - p0;
    std::vector<double> gaps;
    const auto times = run.presentTimes();
    for (size_t i = 1; i < times.size(); ++i) gaps.push_back((times[i] - times[i - 1]) / 1e6);
    const double c2 = run.cpuSeconds(), t2 = nowNs();
    sleepMs(5000);
    const double still = (run.cpuSeconds() - c2) / ((nowNs() - t2) / 1e9) * 100;
    std::vector<std::pair<std::string, double>> figures = {
        {"first_frame_ms", first},
        {"changing_cpu_percent", seconds > 0 ? (c1 - c0) / seconds * 100 : 0},
        {"cpu_ms_per_frame", frames > 0 ? (c1 - c0) * 1000 / frames : 0},
        {"frames", frames},
        {"interval_median_ms", median(gaps)},
        {"interval_max_ms", gaps.empty() ? -1 : *std::max_element(gaps.begin(), gaps.end())},
        {"still_cpu_percent", still},
        {"peak_mib", run.statusKb("VmHWM") / 1024},
        {"settled_mib", run.statusKb("VmRSS") / 1024},
    };
    if (server > 0) figures.push_back({"server_ms_per_frame", frames > 0 ? (s1 - s0) * 1000 / frames : 0});
    return figures;
}

void nativeWay(benchmark::State& state, const Way& way, Video video) {
    const auto list = programs();
    for (auto _ : state) {
        std::vector<std::vector<std::pair<std::string, double>>> each;
        for (const auto& program : list) {
            each.push_back(wayFigures(program, way, video));
            if (each.back().empty()) {
                state.SkipWithError("the program showed no frame");
                return;
            }
        }
        for (size_t f = 0; f < each[0].size(); ++f) {
            std::vector<double> values;
            for (const auto& figures : each) values.push_back(figures[f].second);
            report(state, each[0][f].first, values);
        }
    }
}

void registerWays() {
    for (const Way& way : WAYS) {
        for (Video video : {Video::Offscreen, Video::X11}) {
            const std::string name =
                std::string("BM_NativeWay/") + way.name + (video == Video::X11 ? "/x11" : "/offscreen");
            benchmark::RegisterBenchmark(name.c_str(), [&way, video](benchmark::State& s) { nativeWay(s, way, video); })
                ->Iterations(1)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kSecond);
        }
    }
}
const bool ways_registered = (registerWays(), true);

}  // namespace

static void BM_StillSplashCpu_Gpu_Offscreen(benchmark::State& s) { stillSplash(s, Backend::Gpu, Video::Offscreen); }
static void BM_StillSplashCpu_Native_Offscreen(benchmark::State& s) {
    stillSplash(s, Backend::Native, Video::Offscreen);
}
static void BM_StillSplashCpu_Gpu_X11(benchmark::State& s) { stillSplash(s, Backend::Gpu, Video::X11); }
static void BM_StillSplashCpu_Native_X11(benchmark::State& s) { stillSplash(s, Backend::Native, Video::X11); }
static void BM_FirstIntroFrame_Gpu(benchmark::State& s) { firstFrame(s, Backend::Gpu); }
static void BM_FirstIntroFrame_Native(benchmark::State& s) { firstFrame(s, Backend::Native); }
static void BM_Memory_Gpu(benchmark::State& s) { memory(s, Backend::Gpu); }
static void BM_Memory_Native(benchmark::State& s) { memory(s, Backend::Native); }

BENCHMARK(BM_StillSplashCpu_Gpu_Offscreen)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StillSplashCpu_Native_Offscreen)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StillSplashCpu_Gpu_X11)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StillSplashCpu_Native_X11)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FirstIntroFrame_Gpu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FirstIntroFrame_Native)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Memory_Gpu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Memory_Native)->Iterations(1)->Unit(benchmark::kSecond);
