// The statements and the connection string, against the real server of `with-postgres`.

#include <bouncerherd/db.hpp>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <poll.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bouncerherd::db {
namespace {

using namespace std::string_literals;

std::string setting(const char* name) {
    const char* const value = std::getenv(name);
    // A null pointer must be caught here, since building a std::string from one is undefined.
    if (value == nullptr) {
        throw std::runtime_error{name + " is not set: run this through with-postgres"s};
    }
    return value;
}

// Owns one libpq connection, closed by PQfinish. A failed login does not throw, because
// PQconnectdb still gives a handle that holds the reason; callers look at is_open or error.
class Connection {
public:
    explicit Connection(const std::string& pairs) : handle_{PQconnectdb(pairs.c_str()), PQfinish} {
        // libpq prints notices to stderr by default, and dropping something already gone with IF
        // EXISTS raises one.
        PQsetNoticeProcessor(handle_.get(), [](void*, const char*) {}, nullptr);
    }

    [[nodiscard]] bool is_open() const { return PQstatus(handle_.get()) == CONNECTION_OK; }
    [[nodiscard]] bool uses_tls() const { return PQsslInUse(handle_.get()) == 1; }
    [[nodiscard]] std::string error() const { return PQerrorMessage(handle_.get()); }

    // Gives the first value of the result, if any. Like an operator's client, it would run a second
    // statement that had been slipped in.
    std::string run(const std::string& sql) {
        const std::unique_ptr<PGresult, decltype(&PQclear)> result{
            PQexec(handle_.get(), sql.c_str()), PQclear};
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            throw std::runtime_error{error() + "in: " + sql};
        }
        // The text is copied into the returned string before the result that owns it is cleared.
        // An SQL NULL reads as an empty string too.
        return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
    }

    // Waits for the server to hang up, which it does only some time after it is told to.
    bool is_ended_by_server() {
        pollfd socket{.fd = PQsocket(handle_.get()), .events = POLLIN};
        // A hang-up makes the socket readable, but a last message may come first, so this reads on
        // until libpq marks the connection bad. Ten seconds without input end the loop, and the
        // answer is then false.
        while (is_open() && poll(&socket, 1, 10'000) == 1) {
            PQconsumeInput(handle_.get());
        }
        return !is_open();
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> handle_;
};

// Uses the postgres database, since no session can drop the database it is connected to.
Connection log_in_as_admin() {
    return Connection{
        "host=127.0.0.1 dbname=postgres user=admin port=" + setting("HERD_POSTGRES_PORT") +
        " password=" + setting("HERD_POSTGRES_PASSWORD")};
}

// Goes through build_tenant_uri, so each tenant login also tests how libpq parses that string.
Connection log_in(const std::string& name, const std::string& password) {
    const auto port = static_cast<std::uint16_t>(std::stoi(setting("HERD_POSTGRES_PORT")));
    return Connection{build_tenant_uri("127.0.0.1", port, name, password)};
}

struct Tenant {
    std::string name;
    std::string password;
};

// The derived names must all differ, since the tenants exist side by side. The last two share 70
// bytes, so only the digest tells them apart. The 58 quotes give a name of 63 bytes, because the
// server counts them before they are doubled. Other entries would end a quote, start a comment or
// add a connection setting if they were left bare.
std::vector<Tenant> awkward_tenants() {
    const std::string prefix(70, 'p');
    return {
        {"my-bouncer", "simple"},
        {"My-Bouncer", "''"},
        {"", " "},
        {"it's", "it's"},
        {R"(a"; DROP ROLE admin; --)", "'; ALTER ROLE admin NOLOGIN; --"},
        {R"(back\slash\)", R"(\)"},
        {R"(\' OR true --)", R"(\'; CREATE ROLE intruder; --)"},
        {" two  blanks ", "x sslmode=disable"},
        {"x dbname=postgres", "x' user='admin"},
        {"line\nbreak\ttab", "line\r\nbreak"},
        {"$$ /* %s", "$1 */ \\x41"},
        {"café-日本", "pässwörd-😀"},
        {"日本日本日本日本日本日本日本日本日本日本日本", "long and not ASCII"},
        {std::string(58, '"'), "as long as a name can be"},
        {prefix + "-one", "first"},
        {prefix + "-two", "second"},
    };
}

// Each test runs with `standard_conforming_strings` on, and off.
class Postgres : public testing::TestWithParam<const char*> {
protected:
    // The setting holds for the admin session only. When it is off, a backslash in a plain literal
    // is an escape, so literals must read the same either way.
    void SetUp() override { admin.run("SET standard_conforming_strings = "s + GetParam()); }

    // How many roles and how many databases there are beyond those of a new cluster.
    void expect_tenants(std::size_t count) {
        // PostgreSQL gives oids from 16384 up to objects made after the cluster was set up. The
        // counts cover the whole cluster, so nothing else may create roles or databases in it
        // meanwhile.
        EXPECT_EQ(admin.run("SELECT count(*) FROM pg_roles WHERE oid >= 16384"),
                  std::to_string(count));
        EXPECT_EQ(admin.run("SELECT count(*) FROM pg_database WHERE oid >= 16384"),
                  std::to_string(count));
    }

    Connection admin = log_in_as_admin();
};

INSTANTIATE_TEST_SUITE_P(ConformingStrings, Postgres, testing::Values("on", "off"));

TEST_P(Postgres, LiteralsReadBack) {
    for (const auto& [name, password] : awkward_tenants()) {
        EXPECT_EQ(admin.run("SELECT " + quote_literal(name)), name);
        EXPECT_EQ(admin.run("SELECT " + quote_literal(password)), password);
    }
}

TEST_P(Postgres, TenantsComeAndGoWithoutTouchingEachOther) {
    const std::vector<Tenant> tenants = awkward_tenants();
    // These sessions stay open into the second loop, which uses them to show that dropping one
    // tenant leaves the later ones working.
    std::vector<Connection> open;
    for (const auto& [name, password] : tenants) {
        SCOPED_TRACE(name);
        admin.run(create_role_sql(name, password));
        admin.run(create_database_sql(name));

        // The added x makes the password wrong, which shows that the server checks it; without
        // that, the login below would prove little.
        EXPECT_TRUE(log_in(name, password + 'x').error().contains("authentication failed"));
        Connection& tenant = open.emplace_back(log_in(name, password));
        ASSERT_TRUE(tenant.is_open()) << tenant.error();
        EXPECT_TRUE(tenant.uses_tls());
        EXPECT_EQ(tenant.run("SELECT current_user"), tenant_role_name(name));
        EXPECT_EQ(tenant.run("SELECT current_database()"), tenant_db_name(name));

        tenant.run("CREATE TABLE kept AS SELECT 1");  // Only the database's owner may.
        tenant.run(terminate_connections_sql(name));  // Spares the connection that runs it.
    }
    expect_tenants(tenants.size());

    for (std::size_t gone = 0; gone < tenants.size(); ++gone) {
        const std::string& name = tenants[gone].name;
        SCOPED_TRACE(name);
        // The order matters: a database with other sessions cannot be dropped, nor can a role that
        // still owns a database.
        admin.run(terminate_connections_sql(name));
        EXPECT_TRUE(open[gone].is_ended_by_server());
        // The second round finds nothing left to drop and must still succeed, which IF EXISTS
        // provides.
        for (int time = 0; time < 2; ++time) {
            admin.run(drop_database_sql(name));
            admin.run(drop_role_sql(name));
        }

        expect_tenants(tenants.size() - gone - 1);
        for (std::size_t other = gone + 1; other < tenants.size(); ++other) {
            EXPECT_EQ(open[other].run("SELECT * FROM kept"), "1");
        }
    }
}

// PQexec and PQconnectdb take C strings and so stop at the NUL byte. The cut falls inside an open
// quote, which makes the text invalid: a drop for "a", NUL, "b" arrives as DROP DATABASE IF EXISTS
// "soju_a without its closing quote, and fails instead of dropping soju_a.
TEST_P(Postgres, ANulByteFailsRatherThanShortensAValue) {
    for (const std::string& value : {"a\0b"s, "a'\0b"s, "a\"\0b"s, "a\\\0b"s}) {
        EXPECT_THROW(admin.run(create_role_sql("a", value)), std::runtime_error);
        EXPECT_THROW(admin.run(drop_database_sql(value)), std::runtime_error);
        EXPECT_THROW(admin.run(terminate_connections_sql(value)), std::runtime_error);
        EXPECT_TRUE(log_in("a", value).error().contains("unterminated quoted string"));
        EXPECT_TRUE(log_in(value, "a").error().contains("unterminated quoted string"));
    }
}

}  // namespace
}  // namespace bouncerherd::db
