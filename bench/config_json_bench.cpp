// Reads a large config.json, as another program may leave one, with the program's
// parser next to the library's plain parse of the same bytes, then times the
// window's activation, which reads config.json each time, with a normal file and
// with the large one.
//   config_json_bench [--values N] [--rounds R] [--activations A]
// Fails when the program's parse takes more than twice the plain one, or gives
// another document.
#include "app/config_json.h"
#include "app/json_input.h"
#include "app/program_data.h"
#include "app/program_resources.h"
#include "app/server_config.h"
#include "app/ui_workload.h"
#include "gui/bramo_application.h"
#include "tests/app/message_box_catcher.h"
#include "tests/app/model_fixtures.h"
#include "tests/support/sandbox.h"

#include <QElapsedTimer>
#include <QEvent>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

constexpr double maxRatio = 2;

struct Options
{
    int values = 500000;
    int rounds = 5;
    int activations = 50;
};

bool parseOptions(const QStringList& args, Options& options)
{
    for (int i = 1; i + 1 < args.size(); i += 2) {
        bool ok = false;
        const int number = args[i + 1].toInt(&ok);
        if (!ok || number < 1)
            return false;
        if (args[i] == "--values")
            options.values = number;
        else if (args[i] == "--rounds")
            options.rounds = number;
        else if (args[i] == "--activations")
            options.activations = number;
        else
            return false;
    }
    return args.size() % 2 == 1;
}

// The service settings and another program's records by name, four values each
// (the record and its three members), about 28 bytes a value as written with the
// program's own indentation. Many objects in one object are what made the
// library's callback parser slow.
QByteArray largeConfig(const ServerConfig& server, int values)
{
    json records = json::object();
    for (int i = 0; 4 * (i + 1) <= values; ++i) {
        records["image-" + std::to_string(i)] = {
            {"prompt", "a lighthouse at dusk " + std::to_string(i)}, {"seed", 1000000 + i}, {"steps", 30}};
    }
    const json document = {{"server", server.to_json()}, {"history", std::move(records)}};
    return config_json_text(document);
}

template <typename Parse>
double bestSeconds(int rounds, Parse parse)
{
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        parse();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

struct Spread
{
    double median;
    double longest;
};

// Milliseconds each activation of `window` took, the events it posted handled
// between them as the window's event loop would.
Spread activationMs(UIWorkload& window, int count)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        QEvent activate(QEvent::WindowActivate);
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(&window, &activate);
        times.push_back(timer.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

} // namespace

int main(int argc, char** argv)
{
    TestSupport::Sandbox sandbox;
    qputenv("BRAMO_LOG_RULES", "qt*=warning;default=warning");
    registerProgramResources();
    BramoApplication app(argc, argv);
    Options options;
    if (!parseOptions(QCoreApplication::arguments(), options)) {
        std::fprintf(stderr, "usage: config_json_bench [--values N] [--rounds R] [--activations A]\n");
        return 2;
    }

    // A port nothing listens on: the window's status requests fail at once.
    ServerConfig server;
    server.listen_port = closedPort();
    const QByteArray large = largeConfig(server, options.values);
    json library;
    json mine;
    const double plain = bestSeconds(options.rounds, [&] { library = json::parse(large.cbegin(), large.cend()); });
    const double ours = bestSeconds(options.rounds, [&] { mine = parse_json(large); });
    const double ratio = ours / plain;
    std::printf("config.json of %d values, %.1f MB: plain parse %.3f s, ours %.3f s, ratio %.2f (at most %.0f)\n",
                options.values, large.size() / 1e6, plain, ours, ratio, maxRatio);

    const QString configPath = modelsRoot() + "/config.json";
    setServiceValues(configPath, modelsRoot());
    placeIpAdapterWorkload();
    MessageBoxCatcher boxes;
    {
        const json normal = build_config_json(server, program_catalog(), program_store());
        TestSupport::writeFile(configPath, config_json_text(normal));
        UIWorkload window;
        QCoreApplication::processEvents();
        const Spread usual = activationMs(window, options.activations);
        std::printf("activation, config.json of %lld bytes: median %.2f ms, longest %.2f ms (%d times)\n",
                    static_cast<long long>(config_json_text(normal).size()), usual.median, usual.longest,
                    options.activations);
        TestSupport::writeFile(configPath, large);
        const Spread slow = activationMs(window, std::min(options.activations, 5));
        std::printf("activation, the large config.json: median %.1f ms, longest %.1f ms\n", slow.median,
                    slow.longest);
    }
    if (mine != library) {
        std::printf("the two parses gave different documents\n");
        return 1;
    }
    return ratio <= maxRatio ? 0 : 1;
}
