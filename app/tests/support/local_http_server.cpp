/*
 * Runs a small HTTP test server on the loopback address. The constructor binds a socket on a port
 * the system picks, starts listening, then starts run() on a thread of its own. run() accepts one
 * client at a time and passes it to serve(). serve() reads the request head, records the request
 * line and copies the current reply, both under mutex_, so the test thread can call setReply and
 * requestLines while a request is being served. The stop_ flag is checked between short waits, so
 * the destructor can end the thread by setting it and joining.
 */
#include "support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

// Port 0 in the zeroed address lets the system choose a free port, and getsockname reads that port
// back into `port`. If either call fails, the socket is closed before the throw.
int boundSocket(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// True only when poll reports fd ready within `ms` milliseconds; a time-out and a poll error both
// give false.
bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = boundSocket(port_);
    if (::listen(listener_, 16) != 0) throw std::runtime_error("listen");
    // The thread starts last, after listener_ and port_ are set, because run() polls listener_
    // from its first pass.
    thread_ = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer() {
    // stop_ is set before the join so the loops in run() and serve() leave. The listener is closed
    // only after the thread has ended.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

// Binds a fresh loopback port and closes it without listening, so a connection to the returned
// port is refused.
uint16_t LocalHttpServer::closedPort() {
    uint16_t port = 0;
    ::close(boundSocket(port));
    return port;
}

void LocalHttpServer::setReply(Reply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
}

std::string LocalHttpServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> LocalHttpServer::requestLines() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void LocalHttpServer::run() {
    while (!stop_) {
        // A 20 ms poll, rather than a blocking accept, lets the loop notice stop_ soon after it is
        // set.
        if (!readable(listener_, 20)) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Clients are served one after another, so a second connection waits in the listen backlog
        // while a delayed reply is pending.
        serve(client);
        ::close(client);
    }
}

void LocalHttpServer::serve(int client) {
    std::string request;
    char buffer[4096];
    // Only the request head, up to the blank line, is awaited. A client that stays silent for 2 s
    // or closes is dropped with no reply and no recorded line.
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (stop_ || !readable(client, 2000)) return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    Reply reply;
    {
        std::lock_guard lock(mutex_);
        // Keeps the first line only: "GET /x HTTP/1.1\r\nHost: h\r\n\r\n" is recorded as "GET /x
        // HTTP/1.1".
        requests_.push_back(request.substr(0, request.find("\r\n")));
        reply = reply_;
    }
    // With delayMs 0, `until` has already passed and the wait loop does not run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
    while (!stop_ && std::chrono::steady_clock::now() < until) {
        // A client that gave up while we wait closes its end: stop serving it.
        if (readable(client, 10) && ::recv(client, buffer, sizeof buffer, MSG_PEEK) <= 0) return;
    }

    const std::string head = "HTTP/1.1 " + std::to_string(reply.status) +
                             " Canned\r\nContent-Type: application/json\r\nContent-Length: " +
                             std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    const std::string all = head + reply.body;
    size_t sent = 0;
    while (!stop_ && sent < all.size()) {
        // MSG_NOSIGNAL keeps a send to a closed peer from raising SIGPIPE in the test process; the
        // send fails and returns instead.
        const ssize_t n = ::send(client, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client gave up
        sent += static_cast<size_t>(n);
    }
}
