-- GERA_CONFERENCIA_FISICA_OC no longer takes a release row over from another conference of the
-- same order: when two users confer one released order at once, the second is refused with a
-- message instead of moving the release (and with it the first conference's arrival) away.
-- Everything else is as before (070_norax_mat_conferencia.sql).
CREATE OR REPLACE FUNCTION norax_mat.gera_conferencia_fisica_oc(
  p_ano_ordem_compra numeric,
  p_numero_ordem_compra numeric,
  p_id_liberacao_confere_fisica numeric,
  p_situacao text,
  INOUT p_id_conferencia_fisica_oc numeric)
LANGUAGE plpgsql AS $$
DECLARE
  v_aprovado text;
  v_situacao text := upper(nullif(btrim(coalesce(p_situacao, '')), ''));
  v_id numeric;
  v_conferencia_liberacao numeric;
BEGIN
  SELECT oc.aprovado INTO v_aprovado
    FROM norax_mat.ordem_compra oc
   WHERE oc.ano_ordem_compra = p_ano_ordem_compra
     AND oc.numero_ordem_compra = p_numero_ordem_compra;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Ordem de Compra %/% não encontrada!', p_ano_ordem_compra, p_numero_ordem_compra;
  END IF;
  IF v_aprovado IS DISTINCT FROM 'S' THEN
    RAISE EXCEPTION 'Ordem de Compra %/% não está aprovada!', p_ano_ordem_compra,
      p_numero_ordem_compra;
  END IF;
  v_situacao := coalesce(v_situacao, 'E');
  IF v_situacao NOT IN ('A', 'E', 'F', 'C') THEN
    RAISE EXCEPTION 'Situação % inválida para a Conferência Física!', v_situacao;
  END IF;

  IF coalesce(p_id_liberacao_confere_fisica, 0) > 0 THEN
    -- Locked, so that of two sessions conferring one released order the second sees the first's
    -- conference on the row.
    SELECT lcf.id_conferencia_fisica_oc INTO v_conferencia_liberacao
      FROM norax_mat.liberacao_confere_fisica lcf
     WHERE lcf.id_liberacao_confere_fisica = p_id_liberacao_confere_fisica
       AND lcf.ano_ordem_compra = p_ano_ordem_compra
       AND lcf.numero_ordem_compra = p_numero_ordem_compra
       FOR UPDATE;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'Liberação % não encontrada para a Ordem de Compra %/%!',
        p_id_liberacao_confere_fisica, p_ano_ordem_compra, p_numero_ordem_compra;
    END IF;
    IF EXISTS (SELECT 1
                 FROM norax_mat.conferencia_fisica_oc c
                WHERE c.id_conferencia_fisica_oc = v_conferencia_liberacao
                  AND c.ano_ordem_compra = p_ano_ordem_compra
                  AND c.numero_ordem_compra = p_numero_ordem_compra) THEN
      RAISE EXCEPTION 'A Liberação % da Ordem de Compra %/% já pertence à Conferência Física %!',
        p_id_liberacao_confere_fisica, p_ano_ordem_compra, p_numero_ordem_compra,
        v_conferencia_liberacao;
    END IF;
  END IF;

  v_id := nextval('norax_mat.sq_conferencia_fisica_oc');
  INSERT INTO norax_mat.conferencia_fisica_oc
    (id_conferencia_fisica_oc, ano_ordem_compra, numero_ordem_compra, situacao,
     usuario_criacao, data_criacao, origem_receb_parcial)
  VALUES (v_id, p_ano_ordem_compra, p_numero_ordem_compra, v_situacao,
          session_user, norax.sysdate(), 0);

  INSERT INTO norax_mat.item_conferencia_fisica_oc
    (id_item_conferencia_fisica_oc, id_conferencia_fisica_oc, ano_ordem_compra,
     numero_ordem_compra, codigo_material, quantidade_pedida, origem)
  SELECT nextval('norax_mat.sq_item_conferencia_fisica_oc'), v_id, p_ano_ordem_compra,
         p_numero_ordem_compra, i.codigo_material, i.quantidade, 'A'
    FROM (SELECT ioc.codigo_material, sum(ioc.quantidade) quantidade
            FROM norax_mat.item_ordem_compra ioc
           WHERE ioc.ano_ordem_compra = p_ano_ordem_compra
             AND ioc.numero_ordem_compra = p_numero_ordem_compra
           GROUP BY ioc.codigo_material
           ORDER BY ioc.codigo_material) i;

  IF coalesce(p_id_liberacao_confere_fisica, 0) > 0 THEN
    UPDATE norax_mat.liberacao_confere_fisica lcf
       SET id_conferencia_fisica_oc = v_id
     WHERE lcf.id_liberacao_confere_fisica = p_id_liberacao_confere_fisica
       AND lcf.ano_ordem_compra = p_ano_ordem_compra
       AND lcf.numero_ordem_compra = p_numero_ordem_compra;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'Liberação % não encontrada para a Ordem de Compra %/%!',
        p_id_liberacao_confere_fisica, p_ano_ordem_compra, p_numero_ordem_compra;
    END IF;
  END IF;

  p_id_conferencia_fisica_oc := v_id;
END $$;
