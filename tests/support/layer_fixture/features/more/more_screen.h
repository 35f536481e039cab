#pragma once
// The tab root the shell may include.
