// SPDX-License-Identifier: MIT
// The toolkit core's cases: the application's title.
// The same cases run against every widget set.

#include "core/toolkit_core_fixture.h"

namespace toolkit_core_cases {

TEST(ToolkitTitle, IsTheFileNameWithoutExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/bin/calc.exe", "calc"}, {"/usr/bin/kmw417", "kmw417"}, {"/x/my.tool.v2.exe", "my.tool.v2"},
      {"/x.y/run", "run"},           {"/home/u/.hidden", ""},       {"calc.exe", "calc"},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(toolkit::TitleFromExecutablePath(path), title) << path;
#ifdef _WIN32
  EXPECT_EQ(toolkit::TitleFromExecutablePath("C:\\Program Files\\KMW417\\kmw417.exe"), "kmw417");
#endif
}

TEST_F(ToolkitCore, TitleNamesTheProgram) { EXPECT_EQ((*app_)->Title(), "toolkit_core_test"); }

}  // namespace toolkit_core_cases
