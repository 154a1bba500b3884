#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// The game program run as a child with its standard input and output on pipes (standard error
// to a file), the way an outside driver talks to `--script -`.
class ProgramProcess {
  public:
    // With `fillOutput` the output pipe is filled with "~" lines before the program starts, as if
    // its reader had stopped reading at once: the program's first write finds no room.
    ProgramProcess(const std::vector<std::string>& args, const std::string& stderrPath,
                   bool fillOutput = false) {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        if (fillOutput)
            filled_ = fill(out[1]);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(err, STDERR_FILENO);
            for (int fd : {in[0], in[1], out[0], out[1], err})
                ::close(fd);
            std::vector<char*> argv;
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        input_ = in[1];
        output_ = out[0];
    }
    ~ProgramProcess() {
        closeInput();
        if (output_ >= 0)
            ::close(output_);
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void send(const std::string& line) {
        const std::string text = line + "\n";
        if (input_ >= 0 && ::write(input_, text.data(), text.size()) != ssize_t(text.size())) {
            closeInput();
        }
    }
    // Returns once the child has read everything sent so far (or its input is closed).
    void waitUntilInputIsRead() {
        int unread = 1;
        while (input_ >= 0 && ::ioctl(input_, FIONREAD, &unread) == 0 && unread > 0)
            ::sched_yield();
    }
    void closeInput() {
        if (input_ >= 0)
            ::close(input_);
        input_ = -1;
    }
    // The next line of standard output; false at its end (or when nothing comes for two minutes:
    // a hung program fails the test instead of hanging it).
    bool readLine(std::string* line) {
        while (true) {
            const size_t newline = buffer_.find('\n');
            if (newline != std::string::npos) {
                *line = buffer_.substr(0, newline);
                buffer_.erase(0, newline + 1);
                return true;
            }
            pollfd p{output_, POLLIN, 0};
            if (::poll(&p, 1, 120000) <= 0)
                return false;
            char chunk[65536];
            const ssize_t n = ::read(output_, chunk, sizeof chunk);
            if (n <= 0)
                return false;
            buffer_.append(chunk, size_t(n));
        }
    }
    // Sends a command and reads its reply line.
    std::string ask(const std::string& command) {
        send(command);
        std::string reply;
        return readLine(&reply) ? reply : "<no reply>";
    }
    void signal(int sig) { ::kill(pid_, sig); }
    // Bytes the child has written to its standard output that nobody has read yet, and how many
    // that pipe holds.
    int unreadOutput() const {
        int unread = 0;
        return ::ioctl(output_, FIONREAD, &unread) == 0 ? unread : -1;
    }
    int outputCapacity() const { return ::fcntl(output_, F_GETPIPE_SZ); }
    // The bytes of "~" lines put into the output pipe before the start (`fillOutput`).
    int filledOutput() const { return filled_; }
    // Waits for the end, but no longer than `seconds` (a generous bound, so that a program that
    // never ends fails the test instead of hanging it); false when it has not ended by then.
    bool waitAtMost(int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (status_ < 0) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_)
                status_ = status;
            else if (std::chrono::steady_clock::now() > until)
                return false;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    // Waits for the end; the raw wait status.
    int wait() {
        if (status_ < 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            status_ = status;
        }
        return status_;
    }

  private:
    // Writes "~" lines into the pipe until it takes no more; the bytes written. A pipe holds
    // whole pages, so it ends full at the end of a line.
    static int fill(int fd) {
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        std::string lines;
        for (int i = 0; i < 4096; ++i)
            lines += "~\n";
        int filled = 0;
        for (ssize_t n; (n = ::write(fd, lines.data(), lines.size())) > 0;)
            filled += int(n);
        ::fcntl(fd, F_SETFL, flags);
        return filled;
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    int status_ = -1;
    int filled_ = 0;
    std::string buffer_;
};
