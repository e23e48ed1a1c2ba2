// ovenfeest-content-server: the content service on its own, for the end-to-end tests and for anyone
// who wants a backend. It prints its base address on stdout and runs until SIGINT or SIGTERM.
#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <csignal>
#include <cstdio>
#include <iostream>

#include "server/ContentServer.h"

int main(int argc, char** argv) {
  ovf::server::ContentServerOptions options;
  std::string contentDir = options.contentDir.string();
  std::string mediaDir = options.mediaDir.string();
  std::string dataDir, tlsCert, tlsKey;
  std::vector<std::string> faultTexts;
  int nonceSeconds = static_cast<int>(options.nonceLifetime.count());
  bool verbose = false;

  CLI::App app{"Ovenfeest content service: content API, interactive video store and player service"};
  app.add_option("--host", options.host, "address to listen on (loopback)")->capture_default_str();
  app.add_option("--port", options.port, "port to listen on; 0 picks a free one")->capture_default_str();
  app.add_option("--data", dataDir, "folder for the stored votes and ratings")->required();
  // The defaults are named, not printed: --help is what the installed man page is made of, and the
  // folders printed would be those of whoever made it.
  app.add_option("--content", contentDir, "catalogue folder (default: share/ovenfeest/content beside bin/)");
  app.add_option("--media", mediaDir,
                 "folder of the generated pictures and clips (default: share/ovenfeest/content-media beside bin/)");
  app.add_option("--tls-cert", tlsCert, "certificate (PEM): serve HTTPS");
  app.add_option("--tls-key", tlsKey, "private key (PEM) of the certificate");
  app.add_option("--user", options.user, "digest user name (default empty)");
  app.add_option("--password", options.password, "digest password (default empty)");
  app.add_option("--realm", options.realm, "digest realm")->capture_default_str();
  app.add_option("--api-key", options.apiKey, "the player service's ApiKey");
  app.add_option("--nonce-lifetime", nonceSeconds, "seconds a digest nonce stays valid")->capture_default_str();
  app.add_option("--min-version", options.minVersion, "lowest app version; put into every answer");
  app.add_option("--fault", faultTexts,
                 "KIND:PATH[:ARG], repeatable. Kinds: delay (ARG = ms), http-500, malformed-json, error-record, "
                 "drop-connection, min-version (ARG = version), tiny-picture, undecodable-picture, unquoted-qop, "
                 "missing-nonce. PATH is a path prefix.");
  app.add_flag("--verbose", verbose, "log every request");
  app.set_version_flag("--version", std::string("ovenfeest-content-server ") + OVF_VERSION);
  CLI11_PARSE(app, argc, argv);

  // Log lines go to stderr: stdout carries only the base address, for whoever started us.
  spdlog::set_default_logger(spdlog::stderr_color_mt("content-server"));
  spdlog::set_level(verbose ? spdlog::level::debug : spdlog::level::info);

  for (const auto& text : faultTexts) {
    std::string error;
    auto fault = ovf::server::Fault::FromText(text, &error);
    if (!fault) {
      std::cerr << "--fault " << text << ": " << error << "\n";
      return 2;
    }
    options.faults.push_back(*fault);
  }
  if (tlsCert.empty() != tlsKey.empty()) {
    std::cerr << "--tls-cert and --tls-key go together\n";
    return 2;
  }
  if (nonceSeconds <= 0) {
    std::cerr << "--nonce-lifetime must be positive\n";
    return 2;
  }
  options.contentDir = contentDir;
  options.mediaDir = mediaDir;
  options.dataDir = dataDir;
  options.tlsCert = tlsCert;
  options.tlsKey = tlsKey;
  options.nonceLifetime = std::chrono::seconds(nonceSeconds);

  // The signals are waited for below; blocking them first keeps the server's threads out of it.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  ovf::server::ContentServer server;
  std::string error;
  if (!server.Start(options, &error)) {
    std::cerr << "cannot start: " << error << "\n";
    return 1;
  }
  std::cout << server.BaseAddress() << std::endl;
  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  return 0;
}
