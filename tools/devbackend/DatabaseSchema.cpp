/*
 * Defines the tables and indexes of the backend's SQLite database in one script. Credentials own
 * players, and players own their tokens, deliveries and contacts through cascading foreign keys,
 * so deleting a credential removes the whole chain below it. Guilds are tied more loosely:
 * deleting one only empties guild_id in its players. The cascades work only on a connection with
 * foreign keys switched on, which Database does when it opens the file.
 */
#include "tools/devbackend/DatabaseSchema.h"

#include "tools/devbackend/Database.h"

namespace devbackend {

// IF NOT EXISTS looks at the name alone. A column added to this text does not reach a database
// that already has the table; that takes an ALTER TABLE of its own.
void CreateTables(Database& db) {
  // Tokens and recovery codes are kept as SHA-256 digests: a copied database file signs no one in.
  db.Execute(R"sql(
CREATE TABLE IF NOT EXISTS credentials (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  credential_type INTEGER NOT NULL,
  email TEXT COLLATE NOCASE,
  subject TEXT,
  password_hash TEXT,
  real_name TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS credentials_email
  ON credentials(email) WHERE credential_type = 2;
CREATE UNIQUE INDEX IF NOT EXISTS credentials_subject
  ON credentials(credential_type, subject) WHERE subject IS NOT NULL;

CREATE TABLE IF NOT EXISTS credential_tokens (
  token_hash TEXT PRIMARY KEY,
  credential_id INTEGER NOT NULL REFERENCES credentials(id) ON DELETE CASCADE,
  issued_at INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS guilds (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  leader_player_id INTEGER NOT NULL,
  created_at INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  credential_id INTEGER NOT NULL REFERENCES credentials(id) ON DELETE CASCADE,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  server_id INTEGER NOT NULL,
  player_type INTEGER NOT NULL DEFAULT 0,
  gender INTEGER NOT NULL,
  level INTEGER NOT NULL,
  player_class_id INTEGER NOT NULL,
  guild_id INTEGER REFERENCES guilds(id) ON DELETE SET NULL,
  guild_role INTEGER NOT NULL DEFAULT 0,
  guild_joined_at INTEGER NOT NULL DEFAULT 0,
  guild_kills INTEGER NOT NULL DEFAULT 0,
  guild_deaths INTEGER NOT NULL DEFAULT 0,
  premium_end INTEGER NOT NULL,
  mute_end INTEGER NOT NULL,
  ban_until INTEGER NOT NULL,
  ban_reason TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  device_info TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  last_saved_at INTEGER NOT NULL,
  saved TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS players_credential ON players(credential_id);
CREATE INDEX IF NOT EXISTS players_guild ON players(guild_id);

CREATE TABLE IF NOT EXISTS player_tokens (
  token_hash TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  superseded INTEGER NOT NULL DEFAULT 0,
  issued_at INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS recovery_codes (
  selector TEXT PRIMARY KEY,
  credential_id INTEGER NOT NULL REFERENCES credentials(id) ON DELETE CASCADE,
  verifier_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  tries_left INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS deliveries (
  id TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  gems INTEGER NOT NULL,
  premium_days INTEGER NOT NULL,
  created_at INTEGER NOT NULL,
  confirmed_at INTEGER
);

CREATE TABLE IF NOT EXISTS contacts (
  owner_player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  contact_player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
  muted INTEGER NOT NULL DEFAULT 0,
  added_at INTEGER NOT NULL,
  PRIMARY KEY (owner_player_id, contact_player_id)
);

CREATE TABLE IF NOT EXISTS webhook_posts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  channel TEXT NOT NULL,
  body TEXT NOT NULL,
  received_at INTEGER NOT NULL
);
)sql");
}

}  // namespace devbackend
