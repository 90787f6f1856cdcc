// Which addresses the game hands to the web browser.
#include "host/web_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs one table of addresses through host::isWebAddress and compares each answer with the
// expected one, covering scheme, host, length and forbidden characters.
TEST(WebAddress, OnlyPlainHttpAndHttpsAddressesPass) {
  struct Case {
    std::string address;
    bool accepted;
  };
  const Case cases[] = {
      {"https://example.org", true},
      {"http://example.org/more?from=brightpath&x=1#top", true},
      {"HtTpS://example.org/", true},
      {"https://example.org:8443/apps", true},
      {"https://" + std::string(2040, 'a'), true},  // 2048 characters
      {"https://" + std::string(2041, 'a'), false},
      {"", false},
      {"https://", false},
      {"https:///path", false},
      {"https://?q", false},
      {"https://#x", false},
      {"https://@example.org", false},
      {"https://:80", false},
      {"https:/example.org", false},
      {"example.org", false},
      {"ftp://example.org", false},
      {"file:///home", false},
      {"mailto:a@example.org", false},
      {"javascript:alert(1)", false},
      {"-https://example.org", false},
      {" https://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\t", false},
      {"https://example.org/\x7f", false},
      {"https://ex\xc3\xa4mple.org", false},
      {std::string("https://example.org\0evil", 24), false},
  };
  for (const Case& c : cases) {
    // The quotes make an empty address or a leading space visible in the failure message.
    EXPECT_EQ(host::isWebAddress(c.address), c.accepted) << "'" << c.address << "'";
  }
}

}  // namespace
