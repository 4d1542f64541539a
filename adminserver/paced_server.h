#pragma once

#include <httplib.h>

#include <cstddef>

#include "adminserver/connection_limits.h"
#include "platform/unique_fd.h"

// httplib's server, its connections paced by ConnectionLimits.
//
// httplib serves a connection on one of a few worker threads, which blocks in its
// reads while the client takes its time, and its read time-out restarts with every
// byte: eight clients that trickled a header line every two seconds held all of
// its workers for as long as they liked, and fifty idle connections kept everyone
// else waiting for half a minute. Here a connection waiting for its request is
// watched by the RequestGate, which holds no thread for it and closes it at its
// deadline; only a request that has wholly come takes a worker, for as long as it
// is answered, and the connection goes back to the gate for its next request.
// httplib still reads, routes and answers every request.
namespace tw {

class PacedServer : public httplib::Server {
  public:
    explicit PacedServer(const ConnectionLimits& limits);

    // Once bound: lets connections queue by the hundred until they are taken. The
    // backlog httplib asks for holds five, and a burst beyond it waits for the
    // client's next try, a second later.
    void widenBacklog();

  private:
    class Dispatcher;

    // Called by httplib for each connection it accepts: hands it to the gate.
    bool process_and_close_socket(socket_t sock) override;
    // On a worker: answers the request whose head of HeadBytes has come on Socket.
    void answer(int socket, std::size_t headBytes, std::size_t served);

    ConnectionLimits limits_;
    platform::UniqueFd stopping_;       // eventfd, readable once the server stops
    Dispatcher* dispatcher_ = nullptr;  // while it listens; httplib owns it
};

}  // namespace tw
