// The stand-in for the image-generation service: it reads config.json where the
// program writes it and answers the program's three requests over HTTP.
#pragma once

#include "app/server_config.h"

#include <httplib.h>

#include <mutex>

class QuelmoServer
{
public:
    // Reads the configuration; "bramo/v1/reload" reads it again.
    QuelmoServer();

    // Binds to "listen-ip":"listen-port" of the configuration read at construction.
    bool bind();
    // Serves until stop(); true when it served.
    bool run();
    bool running() const;
    void stop();

private:
    void reload();

    httplib::Server http;
    std::mutex configMutex;
    ServerConfig settings;
};
