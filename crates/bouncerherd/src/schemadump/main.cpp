/*
 * Prints the custom resource's definition as YAML, or a help text, and exits with 0, with 1 if
 * writing fails, or with 2 for any other arguments.
 */
#include <bouncerherd/types.hpp>

#include "yaml.hpp"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

constexpr int exit_usage = 2;

constexpr std::string_view usage = "Usage: schemadump [--help]\n";

constexpr std::string_view purpose =
    "\n"
    "Prints the CustomResourceDefinition of the SojuBouncer resource as YAML.\n"
    "To install it in a cluster: schemadump | kubectl apply -f -\n";

int print(const auto&... texts) {
    // Flushing here brings out a write error, such as a full disk, while it can still change the
    // exit status.
    if (!(std::cout << ... << texts).flush()) {
        std::perror("schemadump: cannot write to standard output");
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc <= 1) {
        return print(schemadump::to_yaml(bouncerherd::types::SojuBouncer::resource_definition()));
    }
    const bool wants_help = std::string_view{argv[1]} == "--help";
    if (wants_help && argc == 2) {
        return print(usage, purpose);
    }
    // After --help the surplus argument is argv[2], so "--help x" complains of x.
    std::cerr << "schemadump: unexpected argument: " << argv[wants_help ? 2 : 1] << '\n' << usage;
    return exit_usage;
}
