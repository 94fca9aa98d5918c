#pragma once

namespace devbackend {

class Database;

// Creates the tables on first start; a no-op on a database that has them.
void CreateTables(Database& db);

}  // namespace devbackend
