#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 (a port the system picks) that answers every request
// with the reply set last, on a thread of its own. It keeps the request line of each request.
class LocalHttpServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        int delayMs = 0;  // wait before answering
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void setReply(Reply reply);
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    std::vector<std::string> requestLines() const;

    // A port on 127.0.0.1 where nothing listens.
    static uint16_t closedPort();

  private:
    void run();
    void serve(int client);

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    Reply reply_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
