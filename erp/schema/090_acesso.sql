-- Access: the ERP's role NORAX_USER may use every object of the stand-in. Database users of the
-- ERP are members of it. The role has no password and is created only where the loading user
-- may create roles (it belongs to the whole server, not to this database).

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norax_user') THEN
    BEGIN
      CREATE ROLE norax_user NOLOGIN;
    EXCEPTION WHEN insufficient_privilege THEN
      RAISE NOTICE 'role norax_user not created: %', SQLERRM;
    END;
  END IF;
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norax_user') THEN
    GRANT USAGE ON SCHEMA norax, norax_fis, norax_mat, norax_ven, norax_pcp, norax_pec
      TO norax_user;
    GRANT SELECT, INSERT, UPDATE, DELETE
      ON ALL TABLES IN SCHEMA norax, norax_fis, norax_mat, norax_ven, norax_pcp, norax_pec
      TO norax_user;
    GRANT USAGE, SELECT
      ON ALL SEQUENCES IN SCHEMA norax, norax_fis, norax_mat, norax_ven, norax_pcp, norax_pec
      TO norax_user;
    GRANT EXECUTE
      ON ALL FUNCTIONS IN SCHEMA norax, norax_fis, norax_mat, norax_ven, norax_pcp, norax_pec
      TO norax_user;
    ALTER DEFAULT PRIVILEGES IN SCHEMA norax, norax_fis, norax_mat, norax_ven, norax_pcp, norax_pec
      GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO norax_user;
    ALTER DEFAULT PRIVILEGES IN SCHEMA norax, norax_fis, norax_mat, norax_ven, norax_pcp, norax_pec
      GRANT USAGE, SELECT ON SEQUENCES TO norax_user;
    -- Only the loader keeps the list of applied versions.
    REVOKE INSERT, UPDATE, DELETE ON norax.versao_esquema FROM norax_user;
    -- Session-private rows are reached through their views only, which show a session its own.
    REVOKE ALL ON norax.clausula_in_sessao, norax.norax_session_sessao,
                  norax_fis.inconsistencia_contabilizacao_sessao FROM norax_user;
  END IF;
END $$;
