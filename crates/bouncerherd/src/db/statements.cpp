/*
 * Builds the SQL that sets up and removes a bouncer's role and database. Each name or password
 * goes through enclose, as an identifier or as a literal, before it is joined to the statement, so
 * that a quote inside it does not end it.
 */
#include <bouncerherd/db.hpp>

namespace bouncerherd::db {
namespace {

// `text` between two quotes, with each byte of `doubled` written twice.
std::string enclose(std::string_view text, char quote, std::string_view doubled) {
    std::string quoted{quote};
    for (const char byte : text) {
        quoted.append(doubled.contains(byte) ? 2 : 1, byte);
    }
    quoted += quote;
    return quoted;
}

// Quotes also keep the hyphen of a shortened name, which would otherwise be a minus sign.
std::string quote_identifier(std::string_view name) {
    return enclose(name, '"', R"(")");
}

std::string role(std::string_view bouncer_name) {
    return quote_identifier(tenant_role_name(bouncer_name));
}

std::string database(std::string_view bouncer_name) {
    return quote_identifier(tenant_db_name(bouncer_name));
}

}  // namespace

std::string quote_literal(std::string_view value) {
    // In a plain literal, what a backslash means depends on a setting of the connection.
    const std::string prefix = value.contains('\\') ? "E" : "";
    return prefix + enclose(value, '\'', R"('\)");
}

std::string create_role_sql(std::string_view bouncer_name, std::string_view password) {
    // The password is part of the text because PostgreSQL takes no bound parameters in CREATE
    // ROLE.
    return "CREATE ROLE " + role(bouncer_name) + " WITH LOGIN PASSWORD " + quote_literal(password);
}

std::string create_database_sql(std::string_view bouncer_name) {
    return "CREATE DATABASE " + database(bouncer_name) + " OWNER " + role(bouncer_name);
}

std::string terminate_connections_sql(std::string_view bouncer_name) {
    // Here the name is a value compared with a column, so it is a literal and not an identifier.
    return "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = " +
           quote_literal(tenant_db_name(bouncer_name)) + " AND pid <> pg_backend_pid()";
}

std::string drop_database_sql(std::string_view bouncer_name) {
    return "DROP DATABASE IF EXISTS " + database(bouncer_name);
}

std::string drop_role_sql(std::string_view bouncer_name) {
    return "DROP ROLE IF EXISTS " + role(bouncer_name);
}

}  // namespace bouncerherd::db
