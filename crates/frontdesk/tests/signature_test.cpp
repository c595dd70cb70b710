#include <frontdesk/stripe_util.hpp>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

namespace frontdesk::stripe_util {
namespace {

using namespace std::string_view_literals;

// Made by Stripe's own client library, for the timestamp 1, the body {} and the secret whsec_x.
constexpr std::string_view genuine =
    "36ee2f7498f0c1777d1312b2a7361947fe5ad31223be30d0c62421f4ca753401";

struct Delivery {
    bool verifies;
    std::string header;
    std::string_view body = "{}";
    std::string_view secret = "whsec_x";
};

TEST(Signature, VerifiesExactlyTheGenuineDeliveries) {
    const std::string v1 = std::string{"v1="}.append(genuine);
    const std::string wrong = "v1=" + std::string(64, '0');
    const std::string long_secret(100, 'k');

    // The other signatures were computed with Python's hmac module.
    const std::vector<Delivery> deliveries{
        // The form of the header.
        {true, "t=1," + v1},
        {true, v1 + ",t=1"},
        {true, ",v0=abc,t=1,,=," + v1 + ",t,v1,v10=x,"},
        {false, ""},
        {false, "t=1"},
        {false, v1},
        {false, "T=1," + v1},
        {false, std::string{"t=1,V1="}.append(genuine)},
        {false, "t=1, " + v1},
        {false, "t=1 ," + v1},
        // The last of a repeated key counts.
        {true, "t=1," + wrong + ',' + v1},
        {false, "t=1," + v1 + ',' + wrong},
        {false, "t=1," + v1 + ",v1="},
        {true, "t=2,t=1," + v1},
        {false, "t=1,t=2," + v1},
        // Anything changed.
        {false, "t=01," + v1},
        {false, "t=1," + v1, "{}\n"},
        {false, "t=1," + v1, "{}", "whsec_y"},
        {false, "t=1,v1=36EE2F7498F0C1777D1312B2A7361947FE5AD31223BE30D0C62421F4CA753401"},
        {false, "t=1," + v1.substr(0, v1.size() - 1)},
        {false, "t=1," + v1.substr(0, v1.size() - 1) + '2'},
        {false, "t=1," + v1 + '0'},
        // The timestamp is any text, and body and secret are any bytes.
        {true, "t=a=b,v1=ebac8ea4e09165977e6276986a8e3911898d0066076c1b6ae6c7eaeeecd85d2c"},
        {true, "t=,v1=d54d6210fa8c55cfe50c3b23131eab0eebcb9537cab61afb5ea9106952bdf3aa"},
        {false, "v1=d54d6210fa8c55cfe50c3b23131eab0eebcb9537cab61afb5ea9106952bdf3aa"},
        {true, "t=1,v1=f1b68d95161b3c525bccedf84eee05fc6a0f584b9d3d3f3064f734a501e707af", {}},
        {true, "t=1,v1=83271d53bd13c9c995e9b21337ae459773fc00bf6465bd322723fe2ccb1b62b7",
         "a\0\xFF"sv, "k\0k"sv},
        {true, "t=1,v1=5a3cea565c7c1096e8ae387825a7997028a7399dfb36bf0eb69f7088a72092f4", "{}",
         long_secret},
        // An empty secret is the empty key, and not the key of the call before.
        {true, "t=1," + v1},
        {false, "t=1," + v1, "{}", {}},
        {true, "t=1,v1=a07ac7cfc802ea7629f0933ebf00ef447832d56dcdcab022d121f329249e4ac3", "{}", {}},
    };
    for (const auto& [verifies, header, body, secret] : deliveries) {
        EXPECT_EQ(verify_webhook_signature(body, header, secret), verifies) << header;
    }
}

TEST(Signature, NothingVerifiesWhileOpenSslFails) {
    const std::string header = std::string{"t=1,v1="}.append(genuine);
    ASSERT_EQ(EVP_set_default_properties(nullptr, "provider=absent"), 1);
    EXPECT_FALSE(verify_webhook_signature("{}", header, "whsec_x"));
    EXPECT_FALSE(verify_webhook_signature("{}", "t=1,v1=" + std::string(64, '0'), "whsec_x"));

    ASSERT_EQ(EVP_set_default_properties(nullptr, ""), 1);
    EXPECT_TRUE(verify_webhook_signature("{}", header, "whsec_x"));
}

}  // namespace
}  // namespace frontdesk::stripe_util
