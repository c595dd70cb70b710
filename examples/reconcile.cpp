// What an operator does with a bouncer: read it, name its database, and write its status.

#include <bouncerherd/db.hpp>
#include <bouncerherd/types.hpp>

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

using bouncerherd::types::SojuBouncer;
using bouncerherd::types::SojuBouncerStatus;
namespace db = bouncerherd::db;

// Exits with 1 if the text does not read or the bouncer has no name.
int main() {
    constexpr std::string_view text = R"({
        "apiVersion": "bouncerherd.internal/v1alpha1",
        "kind": "SojuBouncer",
        "metadata": {"name": "my-bouncer", "generation": 3},
        "spec": {"hostname": "irc.example.org", "listeners": [{"address": ":6697", "tls": true}]}
    })";

    const auto bouncer = herd::json::read<SojuBouncer>(text);
    // A failed read holds an error instead of a bouncer, so this check must come before any use of
    // its members.
    if (!bouncer) {
        std::cerr << bouncer.error().message() << '\n';
        return 1;
    }
    // Refers into bouncer, which must outlive it.
    const std::optional<std::string>& name = bouncer->metadata.name;
    // Metadata reads without a name too, but both database calls below need one.
    if (!name) {
        std::cerr << "the bouncer has no name\n";
        return 1;
    }

    std::cout << db::tenant_db_name(*name) << '\n';
    // The statement is only printed here, not run.
    std::cout << db::create_database_sql(*name) << '\n';

    SojuBouncerStatus status;
    // Here the generation is 3, which tells readers of the status which spec it answers.
    status.observed_generation = bouncer->metadata.generation;
    std::cout << herd::json::to_text(status) << '\n';
}
