/*
 * Pins the exact text that the database helpers build: derived names, quoted literals, SQL
 * statements and connection strings. Each case pairs a made text with the expected one for
 * expect_texts to compare, so no server is needed.
 */
#include <bouncerherd/db.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace bouncerherd::db {
namespace {

void expect_texts(const std::vector<std::pair<std::string, std::string>>& cases) {
    for (const auto& [made, expected] : cases) {
        EXPECT_EQ(made, expected);
    }
}

// The rule is soju_ and then the name, with each hyphen turned into an underscore and other bytes
// kept. PostgreSQL cuts identifiers after 63 bytes, and 5 + 58 = 63 just fits.
TEST(Db, NamesOfUpTo63BytesFollowTheRule) {
    expect_texts({
        {tenant_db_name("my-bouncer"), "soju_my_bouncer"},
        {tenant_role_name("my-bouncer"), "soju_my_bouncer"},
        {tenant_db_name(""), "soju_"},
        {tenant_db_name("-A.é_-"), "soju__A.é__"},
        {tenant_db_name(std::string(58, 'a')), "soju_" + std::string(58, 'a')},
    });
}

// Stored databases bear these names. The digests are those of sha256sum.
TEST(Db, LongerNamesAreShortenedAndMustNeverChange) {
    // From 64 bytes on, a name becomes at most 30 bytes of itself, a hyphen and 32 hex digits, 63
    // in all. The emoji case keeps 7 + 5 * 4 = 27 bytes, as a sixth emoji would reach 31 and be
    // split.
    expect_texts({
        {tenant_db_name(std::string(59, 'a')),
         "soju_aaaaaaaaaaaaaaaaaaaaaaaaa-97f9ccd93fe040b9cdd25a5b36128113"},
        {tenant_role_name("a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-"
                          "a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-a-"),
         "soju_a_a_a_a_a_a_a_a_a_a_a_a_a-75ad03b7c3ff9fd4aa8016cccc9e84e0"},
        {tenant_db_name("ab😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"),
         "soju_ab😀😀😀😀😀-b77c04266f16aed379820253cdd1c39d"},
    });
}

// A backslash turns a literal into the E'...' form, where it is doubled. Identifiers double only
// the double quote.
TEST(Db, LiteralsAndStatementsAreExact) {
    expect_texts({
        {quote_literal("simple"), "'simple'"},
        {quote_literal(""), "''"},
        {quote_literal("it's \"so\""), "'it''s \"so\"'"},
        {quote_literal(R"(a\'b)"), R"(E'a\\''b')"},
        {create_role_sql("my-bouncer", "it's"),
         R"(CREATE ROLE "soju_my_bouncer" WITH LOGIN PASSWORD 'it''s')"},
        {create_database_sql("my-bouncer"),
         R"(CREATE DATABASE "soju_my_bouncer" OWNER "soju_my_bouncer")"},
        {terminate_connections_sql("my-bouncer"),
         "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
         "WHERE datname = 'soju_my_bouncer' AND pid <> pg_backend_pid()"},
        {drop_database_sql("my-bouncer"), R"(DROP DATABASE IF EXISTS "soju_my_bouncer")"},
        {drop_role_sql("my-bouncer"), R"(DROP ROLE IF EXISTS "soju_my_bouncer")"},
        {drop_role_sql(R"(a"b'c\d)"), R"(DROP ROLE IF EXISTS "soju_a""b'c\d")"},
    });
}

// Empty values and those with a colon, blank, quote or non-ASCII letter are quoted, with a
// backslash put before each backslash and single quote. Left bare, "h user=x" would set a second
// user.
TEST(Db, ConnectionStringsQuoteAllButPlainValues) {
    expect_texts({
        {build_tenant_uri("db-1.example.org", 5432, "my-bouncer", "Az_09"),
         "user=soju_my_bouncer dbname=soju_my_bouncer password=Az_09 host=db-1.example.org "
         "port=5432 sslmode=require"},
        {build_tenant_uri("::1", 65535, "é", ""),
         "user='soju_é' dbname='soju_é' password='' host='::1' port=65535 sslmode=require"},
        {build_tenant_uri("h user=x", 0, "a", R"(\')"),
         R"(user=soju_a dbname=soju_a password='\\\'' host='h user=x' port=0 sslmode=require)"},
    });
}

}  // namespace
}  // namespace bouncerherd::db
